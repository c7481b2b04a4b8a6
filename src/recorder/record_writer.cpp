#include "recorder/record_writer.h"

#include <algorithm>
#include <limits>

#include "core/audio_device.h"

namespace recorder {

namespace {
// The capture's format (22050 samples a second, 16-bit mono), in which positions are reported.
constexpr std::int64_t kAudioBytesPerSecond = core::kRecordBytesPerSec;

// Where the recorded audio stands in the stamps' timeline (the saved audio, whose first
// captured second is cut): the last position reported, and at least the second the stamps
// are anchored to.
std::int64_t Audio_Clock_Ms(const engine::MeterState& state) {
  const std::int64_t reported = state.AudioPosition * 1000 / kAudioBytesPerSecond - 1000;
  return std::max(reported, std::int64_t{state.AudioSecond} * 1000);
}
}  // namespace

std::uint8_t Lamp_Code(core::OleColour lamp, const settings::Settings& s) {
  const core::OleColour order[] = {s.Dial_Color, s.LED_Set_Color, s.LED_BM_Color, s.LED_Lag_Color};
  for (std::uint8_t code = 0; code < 4; ++code) {
    if (lamp == order[code]) return code;
  }
  return 0;
}

std::optional<std::int32_t> Record_Time_Ms(const engine::MeterState& state, bool audioEnable) {
  std::int64_t t = 0;
  if (!audioEnable) {
    t = std::int64_t{state.SampleCount} * core::kSampleIntervalMs;
  } else {
    std::int64_t c = 0;
    if (state.SampleCount == 1) {
      const auto last = state.Work.LastSecondSamples;
      // For the first sample the interval term below is zero: in audio second 3 after a short
      // second the stamp is 3000 - 10 = 2990.
      c = last < core::kSamplesPerSecond ? -10 : last > core::kSamplesPerSecond ? 10 : 0;
    }
    t = std::int64_t{state.AudioSecond} * 1000 +
        (std::int64_t{state.SampleCount} - 1) * core::kSampleIntervalMs + c;
    // The -10 shift in audio second 0 would otherwise give a negative stamp.
    if (t < 0) t = 0;
  }
  if (t > std::numeric_limits<std::int32_t>::max() || t < 0) return std::nullopt;
  return static_cast<std::int32_t>(t);
}

std::int32_t Record_Writer::Keep_In_Step(std::int32_t timeMs, bool audioEnable) const {
  std::int64_t t = timeMs;
  // Frames counted faster than the audio runs (chunks of noise the size of a frame, a meter
  // whose clock is fast) would stamp samples ahead of their sound until the next second pulls
  // the stamps back: they wait at one frame past the audio clock instead.
  if (audioEnable) t = std::min(t, Audio_Clock_Ms(state_) + core::kSampleIntervalMs);
  // Without audio the stamps are the frames counted, which noise the size of a frame runs
  // ahead of the time that passed: the recorder bounds them by that time.
  if (!audioEnable && timeLimitMs_) t = std::min(t, *timeLimitMs_);
  if (state_.RecordNumber == lastRecordNumber_ + 1) t = std::max(t, std::int64_t{lastTimeMs_});
  return static_cast<std::int32_t>(t);
}

void Record_Writer::Write_Record(std::int16_t needle, std::uint8_t frameCode) {
  const settings::Settings& s = store_.settings;
  core::SessionRecord& r = state_.CurrentRecord;

  // A tag number past 65535 is stored modulo 65536, so that the record is still written.
  if (state_.TagPending) {
    const auto tag = static_cast<std::uint32_t>(state_.TagNumber);
    r.TagLow = static_cast<std::uint8_t>(tag & 0xFF);
    r.TagHigh = static_cast<std::uint8_t>((tag >> 8) & 0xFF);
    r.TagMark = core::kTagMarkByte;
    state_.TagPending = false;
  } else {
    r.TagLow = r.TagHigh = r.TagMark = 0;
  }

  if (s.Gain < 0 || s.Gain > 255 || s.DialType_Index < 0 || s.DialType_Index > 7) return;
  r.Raw = static_cast<std::uint16_t>(static_cast<std::uint32_t>(state_.Reading) & 0xFFFF);
  r.Needle = needle;
  r.Gain = static_cast<std::uint8_t>(s.Gain);
  r.FrameCode = frameCode;

  r.Flags = static_cast<std::uint8_t>(
      Lamp_Code(state_.LedColour, s) | (state_.NeedleFrozen ? core::kFrozenBit : 0) |
      (state_.BdCounting ? core::kBdCountingBit : 0) | s.DialType_Index << core::kDialShift);

  const auto time = Record_Time_Ms(state_, s.AudioEnable);
  if (!time) return;
  r.TimeMs = Keep_In_Step(*time, s.AudioEnable);

  if (!file_.Write(state_.RecordNumber, r)) return;
  lastRecordNumber_ = state_.RecordNumber;
  lastTimeMs_ = r.TimeMs;

  if (s.AudioEnable) {
    // A second that never ends (the audio stalled) must not make the count overflow.
    state_.Work.LastSecondSamples =
        static_cast<std::int16_t>(state_.SampleCount > std::numeric_limits<std::int16_t>::max()
                                      ? std::numeric_limits<std::int16_t>::max()
                                      : state_.SampleCount);
  }
  ++state_.RecordNumber;
}

}  // namespace recorder
