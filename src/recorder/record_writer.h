#pragma once

#include <cstdint>
#include <optional>

#include "core/session_record.h"
#include "core/sinks.h"
#include "engine/meter_state.h"
#include "recorder/recording_file.h"
#include "settings/settings.h"

namespace recorder {

// The alert lamp as a flag code: the first of Dial_Color (0), LED_Set_Color (1), LED_BM_Color
// (2), LED_Lag_Color (3) equal to the colour; 0 when none is.
std::uint8_t Lamp_Code(core::OleColour lamp, const settings::Settings& settings);

// Time stamp of the sample being written, or nothing when it does not fit 32 bits. Audio off:
// SampleCount x 20. Audio on: re-anchored to the audio second, with the first sample of a
// second moved by 10 ms toward the previous second's sample count; never negative.
std::optional<std::int32_t> Record_Time_Ms(const engine::MeterState& state, bool audioEnable);

// Appends one record per drawn sample while recording.
class Record_Writer : public core::RecordWriter {
 public:
  Record_Writer(engine::MeterState& state, const settings::SettingsStore& store,
                Recording_File& file)
      : state_(state), store_(store), file_(file) {}

  // A value that does not fit its field or a refused write ends here: no record, and
  // RecordNumber stays. A stamp never goes back from the record before it and, with audio,
  // never runs more than a frame past the audio clock.
  void Write_Record(std::int16_t needle, std::uint8_t frameCode) override;
  // Without audio: the latest stamp the next record may have (the time since its recording's
  // samples began, with some slack); none sets no bound (a replay, whose time is the frames).
  void Set_Time_Limit(std::optional<std::int64_t> ms) { timeLimitMs_ = ms; }

 private:
  std::int32_t Keep_In_Step(std::int32_t timeMs, bool audioEnable) const;

  engine::MeterState& state_;
  const settings::SettingsStore& store_;
  Recording_File& file_;
  // The record this writer wrote last, so that the next one of the same recording follows it.
  std::int32_t lastRecordNumber_ = 0;
  std::int32_t lastTimeMs_ = 0;
  std::optional<std::int64_t> timeLimitMs_;
};

}  // namespace recorder
