// A recording's write faults: of the records, or of the sound the capture spools.
#include <optional>
#include <string>
#include <system_error>

#include "core/audio_reply.h"
#include "recorder/recorder.h"

namespace recorder {
namespace {
constexpr const char* kSoundFaultQuery = "status WavFile write error";
}  // namespace

void Recorder::Note_Write_Fault() {
  if (writeFault_) return;
  writeFault_ = true;
  faultReason_ = std::error_code(file_.Write_Error(), std::generic_category()).message();
  Show_Mode(kDiskFull, core::kRed);
}

void Recorder::Check_Write_Fault() {
  if (state_.Recording) Check_Sound_Fault();
  // A stop already under way keeps what was written before the fault.
  if (writeFault_ && phase_ == Phase::Recording) Begin_Stop();
}

// The capture keeps its sound in a spool of its own, on the same disk as the records but not
// filling at the same moment: a spool that takes no more is a fault of the recording as a
// records write is, and only the first of the two is told.
void Recorder::Check_Sound_Fault() {
  if (writeFault_ || !store_.settings.AudioEnable) return;
  std::string why;
  if (audio_.Send(kSoundFaultQuery, &why) != 0 || why.empty()) return;
  writeFault_ = true;
  soundFault_ = true;
  faultReason_ = why;
  Show_Mode(kDiskFull, core::kRed);
}

// After a fault the records and the sound end at different times. The longer is cut to the
// shorter, so that a save or a playback pairs them as they were taken: records past the
// sound's end go, or the sound past the last record's.
void Recorder::Line_Up_With_Sound() {
  std::string reply;
  if (audio_.Send("status WavFile length", &reply) != 0) return;
  const std::optional<std::int64_t> bytes = core::Parse_Reply_Number(reply);
  if (!bytes || *bytes < 0 || state_.AudioBytesPerSec <= 0) return;
  const std::int64_t soundMs = *bytes * 1000 / state_.AudioBytesPerSec;
  const std::int32_t kept = file_.Records_Until(soundMs);
  if (kept < file_.RecordCount()) file_.Keep_First(kept);
  const auto last = kept > 0 ? file_.Read(kept) : std::nullopt;
  const std::int64_t recordsEndMs = last ? std::int64_t{last->TimeMs} + core::kSampleIntervalMs : 0;
  if (recordsEndMs < soundMs) {
    audio_.Send(
        "delete WavFile from " + std::to_string(recordsEndMs * state_.AudioBytesPerSec / 1000),
        nullptr);
  }
}

}  // namespace recorder
