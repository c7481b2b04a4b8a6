#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Result codes of the audio device's commands (0 = success). A sound system that fails is not
// among them: the silent null device takes its place.
enum AudioCode : int {
  kAudioOk = 0,
  kAudioUnknownCommand = 1,
  kAudioBadParameter = 2,
  kAudioNotOpen = 3,
  kAudioFileError = 4,    // missing, unreadable or not audio
  kAudioUnsupported = 5,  // the command does not apply to this kind of device
  kAudioWriteFailed = 6,  // the spool or a saved file could not be written
  kAudioBusy = 7,         // not while recording
};

enum class AudioVerb { kOpen, kClose, kSet, kRecord, kPlay, kStop, kSeek, kDelete, kSave, kStatus };
enum class TimeFormat { kMilliseconds, kBytes, kSamples };
enum class SeekTarget { kStart, kEnd, kPosition };

// The settings a "set" command may carry; absent ones stay as they are.
struct AudioSettings {
  std::optional<int> bitsPerSample;
  std::optional<int> channels;
  std::optional<int> alignment;
  std::optional<int> samplesPerSec;
  std::optional<int> bytesPerSec;
  std::optional<TimeFormat> timeFormat;
};

struct AudioCommand {
  AudioVerb verb = AudioVerb::kStatus;
  std::string alias;
  std::string path;        // open (empty for "new"), save
  std::string deviceType;  // open: "waveaudio" or "mpegvideo", lower case
  AudioSettings settings;  // set
  SeekTarget seekTarget = SeekTarget::kStart;
  std::int64_t position = 0;         // seek to N
  std::optional<std::int64_t> from;  // delete, play
  std::optional<std::int64_t> to;    // delete, play
  std::string item;                  // status, lower case words joined by one space
};

// Splits a command string into its parts. Keywords are case-insensitive; a path is one token
// or a double-quoted text. Returns kAudioOk, kAudioUnknownCommand or kAudioBadParameter.
int Parse_Audio_Command(std::string_view text, AudioCommand* command);

}  // namespace platform
