/*
 * Executes audio command strings against a table of open aliases, each owning one media object,
 * either a capture or a playback. Send parses the text, handles open and close itself and passes
 * other verbs on an open alias to Run, which converts the command's positions to frames before
 * calling the media. Results travel back as an integer code, and status text through the reply
 * string. Media objects receive a pointer to the one shared audio host, so they must be destroyed
 * before it.
 */
#include "platform/audio_sound_device.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <system_error>
#include <utility>

#include "platform/audio_capture.h"
#include "platform/audio_playback.h"
#include "platform/audio_position.h"

namespace platform {
namespace {

// Shared by Spool_Path and Remove_Leftovers, so that the clean-up looks for the same names that
// captures are given.
constexpr std::string_view kSpoolPrefix = "capture-";  // then the alias, then ".wav"

// Lower-cases the alias, so "Take1" and "take1" reach the same table entry and the same spool
// file. The cast to unsigned char is needed because tolower is undefined for negative char values.
std::string Key_Of(std::string_view alias) {
  std::string key(alias);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// An alias names a spool file, so it must be a plain word.
bool Valid_Alias(std::string_view alias) {
  // With no dots or slashes allowed, the spool path built from the alias stays directly inside
  // appDir_.
  return !alias.empty() && std::all_of(alias.begin(), alias.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

const char* Time_Format_Text(TimeFormat f) {
  switch (f) {
    case TimeFormat::kBytes:
      return "bytes";
    case TimeFormat::kSamples:
      return "samples";
    default:
      return "milliseconds";
  }
}

}  // namespace

SoundDevice::SoundDevice(std::filesystem::path appDir, AudioBackend backend)
    : appDir_(std::move(appDir)), backend_(backend) {}

void SoundDevice::Remove_Leftovers() const {
  AudioCapture::Remove_Leftover_Play_Copies(appDir_, kSpoolPrefix);
}

SoundDevice::~SoundDevice() {
  // Destroying the media closes their streams, which has to happen while PortAudio still runs;
  // clearing here keeps that true whatever order the members are declared in.
  aliases_.clear();
}

std::filesystem::path SoundDevice::Spool_Path(std::string_view alias) const {
  return appDir_ / (std::string(kSpoolPrefix) + Key_Of(alias) + ".wav");
}

AudioHost* SoundDevice::Host() {
  // Returns before Ready(), so the null backend never initialises PortAudio. A playback given a
  // null host runs its position on the clock alone.
  if (backend_ == AudioBackend::kNull) return nullptr;
  return host_.Ready() ? &host_ : nullptr;
}

int SoundDevice::Send(std::string_view command, std::string* reply) {
  // Cleared before parsing, so a failed command cannot leave an earlier answer in the caller's
  // string.
  if (reply) reply->clear();
  AudioCommand cmd;
  if (const int code = Parse_Audio_Command(command, &cmd); code != kAudioOk) return code;
  // Open is handled before the lookup because its alias need not exist yet.
  if (cmd.verb == AudioVerb::kOpen) return Open(cmd);
  const auto it = aliases_.find(Key_Of(cmd.alias));
  if (it == aliases_.end()) return kAudioNotOpen;
  if (cmd.verb == AudioVerb::kClose) {
    aliases_.erase(it);
    return kAudioOk;
  }
  return Run(it->second, cmd, reply);
}

int SoundDevice::Open(const AudioCommand& cmd) {
  // This check and the device type check come before the erase, so failing either leaves an
  // already open alias untouched. Later refusals leave the alias closed.
  if (!Valid_Alias(cmd.alias)) return kAudioBadParameter;
  const bool wave = cmd.deviceType == "waveaudio";
  if (!wave && cmd.deviceType != "mpegvideo") return kAudioUnsupported;
  // The old device goes first: a new one on the same alias takes over.
  aliases_.erase(Key_Of(cmd.alias));
  Alias alias;
  alias.mpeg = !wave;
  int code = kAudioOk;
  if (cmd.path.empty()) {
    if (!wave) return kAudioUnsupported;
    auto capture = std::make_unique<AudioCapture>(Host(), Spool_Path(cmd.alias));
    // A spool that cannot be written fails the open, but the alias stays usable as a clock.
    code = capture->Open();
    alias.media = std::move(capture);
  } else {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(cmd.path, ec)) return kAudioFileError;
    auto playback = std::make_unique<AudioPlayback>(Host());
    // A failed playback is dropped here and never enters the table, unlike a capture, which is
    // stored along with its error code.
    if (const int opened = playback->Open(cmd.path); opened != kAudioOk) return opened;
    alias.media = std::move(playback);
  }
  aliases_.emplace(Key_Of(cmd.alias), std::move(alias));
  return code;
}

int SoundDevice::Run(Alias& alias, const AudioCommand& cmd, std::string* reply) {
  AudioMedia& m = *alias.media;
  // The positions a command carries, in frames; one that no frame count can be refuses the
  // command before anything is done.
  std::optional<std::int64_t> from, to, position;
  // The assignment inside the condition is intended: it stores the converted value and tests
  // whether there was one. An absent position skips the conversion and stays empty.
  if (cmd.from && !(from = To_Frames(alias, *cmd.from))) return kAudioBadParameter;
  if (cmd.to && !(to = To_Frames(alias, *cmd.to))) return kAudioBadParameter;
  // The kSeek case below dereferences position for this target only, and this check guarantees
  // that it holds a value.
  if (cmd.verb == AudioVerb::kSeek && cmd.seekTarget == SeekTarget::kPosition &&
      !(position = To_Frames(alias, cmd.position))) {
    return kAudioBadParameter;
  }
  switch (cmd.verb) {
    case AudioVerb::kSet:
      return Set(alias, cmd.settings);
    case AudioVerb::kRecord:
      return m.Record();
    case AudioVerb::kPlay:
      // -1 stands for "not given": a playback then starts from its current position and has no
      // stop limit. It cannot clash with a real position, since To_Frames refuses negative ones.
      return m.Play(from.value_or(-1), to.value_or(-1));
    case AudioVerb::kStop:
      return m.Stop();
    case AudioVerb::kSeek:
      return m.Seek(cmd.seekTarget == SeekTarget::kStart ? 0
                    : cmd.seekTarget == SeekTarget::kEnd ? m.Length()
                                                         : *position);
    case AudioVerb::kDelete:
      // Without bounds the range runs from frame 0 to the current length, which is the whole
      // recording.
      return m.Delete(from.value_or(0), to ? *to : m.Length());
    case AudioVerb::kSave:
      return m.Save(cmd.path);
    case AudioVerb::kStatus:
      return Status(alias, cmd.item, reply);
    default:
      return kAudioUnknownCommand;
  }
}

int SoundDevice::Set(Alias& alias, const AudioSettings& s) {
  // Tested before anything changes, so a refused time format also leaves the sample format as it
  // was.
  if (s.timeFormat && alias.mpeg && *s.timeFormat == TimeFormat::kBytes) return kAudioUnsupported;
  int code = kAudioOk;
  if (s.bitsPerSample || s.channels || s.samplesPerSec || s.alignment || s.bytesPerSec) {
    // Starts from the current format, so settings the command omits keep their values.
    AudioFormat f = alias.media->Format();
    f.bitsPerSample = s.bitsPerSample.value_or(f.bitsPerSample);
    f.channels = s.channels.value_or(f.channels);
    f.samplesPerSec = s.samplesPerSec.value_or(f.samplesPerSec);
    // Alignment and byte rate follow from the rest; a contradicting value is refused. Any
    // number up to the parser's bound may come, so they are worked out in 64 bits.
    const std::int64_t align = std::int64_t{f.channels} * f.bitsPerSample / 8;
    // For example, 2 channels of 16 bits give an alignment of 4, and at 22050 samples per second a
    // byte rate of 88200; other values are refused.
    if (s.alignment && *s.alignment != align) return kAudioBadParameter;
    if (s.bytesPerSec && *s.bytesPerSec != align * f.samplesPerSec) return kAudioBadParameter;
    // Media without their own Set_Format, such as a playback, answer kAudioUnsupported, and the
    // time format in the same command is then not applied either.
    code = alias.media->Set_Format(f);
    // The format holds even when its new spool could not be written.
    if (code != kAudioOk && code != kAudioWriteFailed) return code;
  }
  if (s.timeFormat) alias.timeFormat = *s.timeFormat;
  return code;
}

int SoundDevice::Status(Alias& alias, const std::string& item, std::string* reply) {
  enum class Item {
    kPosition,
    kLength,
    kMode,
    kRate,
    kBits,
    kChannels,
    kAlign,
    kBytes,
    kTime,
    kReady,
    kNull,
    kSaveError,
    kWriteError
  };
  // Names must match exactly, including case and the single space in the two-word items.
  static const std::pair<const char*, Item> kItems[] = {
      {"position", Item::kPosition},
      {"length", Item::kLength},
      {"mode", Item::kMode},
      {"samplespersec", Item::kRate},
      {"bitspersample", Item::kBits},
      {"channels", Item::kChannels},
      {"alignment", Item::kAlign},
      {"bytespersec", Item::kBytes},
      {"time format", Item::kTime},
      {"ready", Item::kReady},
      {"null device", Item::kNull},  // whether sound really flows, for checking the set-up
      {"save error", Item::kSaveError},
      // why the capture stopped keeping sound: the recording is stopped then, not found short
      {"write error", Item::kWriteError},
  };
  const auto found = std::find_if(std::begin(kItems), std::end(kItems),
                                  [&](const auto& entry) { return item == entry.first; });
  if (found == std::end(kItems)) return kAudioBadParameter;
  AudioMedia& m = *alias.media;
  const AudioFormat f = m.Format();
  std::string text;
  switch (found->second) {
    case Item::kPosition:
      text = std::to_string(To_Units(alias, m.Position()));
      break;
    case Item::kLength:
      text = std::to_string(To_Units(alias, m.Length()));
      break;
    case Item::kMode:
      text = m.Mode();
      break;
    case Item::kRate:
      text = std::to_string(f.samplesPerSec);
      break;
    case Item::kBits:
      text = std::to_string(f.bitsPerSample);
      break;
    case Item::kChannels:
      text = std::to_string(f.channels);
      break;
    case Item::kAlign:
      text = std::to_string(std::int64_t{f.channels} * f.bitsPerSample / 8);
      break;
    case Item::kBytes:
      // Divides by 8 before multiplying by the rate, as Set does, so the reported value is one
      // that Set accepts.
      text = std::to_string(std::int64_t{f.channels} * f.bitsPerSample / 8 * f.samplesPerSec);
      break;
    case Item::kTime:
      text = Time_Format_Text(alias.timeFormat);
      break;
    case Item::kReady:
      // Constant, because Send has already refused any alias that is not open.
      text = "true";
      break;
    case Item::kNull:
      text = m.Is_Null() ? "true" : "false";
      break;
    case Item::kSaveError:
      text = m.Save_Failure();
      break;
    case Item::kWriteError:
      text = m.Write_Failure();
      break;
  }
  if (reply) *reply = std::move(text);
  return kAudioOk;
}

// Uses the format of the moment, so the same number can mean another frame after a format change.
// At 22050 samples per second, 1500 ms is frame 33075.
std::optional<std::int64_t> SoundDevice::To_Frames(const Alias& alias, std::int64_t units) const {
  return Frames_For_Units(units, alias.timeFormat, alias.media->Format());
}

// Rounding down means a round trip can lose frames: at 22050 samples per second, frame 100 reports
// as 4 ms, which converts back to frame 88.
std::int64_t SoundDevice::To_Units(const Alias& alias, std::int64_t frames) const {
  return Units_For_Frames(frames, alias.timeFormat, alias.media->Format());
}

}  // namespace platform
