#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/audio_command.h"

namespace platform {

struct AudioFormat {
  int samplesPerSec = 22050;
  int channels = 1;
  int bitsPerSample = 16;
  int Block_Align() const { return channels * bitsPerSample / 8; }
};

// What an open alias holds: a capture into a spool, or a file to play. Positions are frames;
// the device turns them into the alias's time format. Commands that do not apply to the kind
// answer kAudioUnsupported.
class AudioMedia {
 public:
  virtual ~AudioMedia() = default;
  virtual AudioFormat Format() const = 0;
  virtual std::int64_t Position() = 0;
  virtual std::int64_t Length() = 0;
  virtual const char* Mode() = 0;  // "playing", "recording" or "stopped"
  // True while it runs without sound hardware: none found, a stream that would not open, or one
  // that stopped delivering.
  virtual bool Is_Null() const = 0;
  virtual int Seek(std::int64_t frame) = 0;
  virtual int Stop() = 0;
  virtual int Play(std::int64_t /*from*/, std::int64_t /*to*/) { return kAudioUnsupported; }
  virtual int Record() { return kAudioUnsupported; }
  virtual int Set_Format(const AudioFormat&) { return kAudioUnsupported; }
  virtual int Delete(std::int64_t /*from*/, std::int64_t /*to*/) { return kAudioUnsupported; }
  virtual int Save(const std::filesystem::path&) { return kAudioUnsupported; }
  // Why the last save failed, in the system's words; "" when it worked or no reason is known.
  virtual std::string Save_Failure() const { return {}; }
  // Why a capture keeps no more of its sound (its spool could not be made or written), in the
  // system's words; "" while it keeps all of it.
  virtual std::string Write_Failure() const { return {}; }
};

}  // namespace platform
