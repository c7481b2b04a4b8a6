#pragma once

#include <cstdint>
#include <string>

#include "core/session_record.h"
#include "core/types.h"

namespace engine {

// The one working value still kept here between samples: the sample count of the last whole
// second of a recording with audio, which only the record writer sets and reads (it moves the
// time stamp of the next second's first sample).
struct MeterWork {
  std::int16_t LastSecondSamples = 0;
};

// What the subsystems share: the per-sample values of the road (reception, engine, display,
// graph, record writer), the fields the recorder, the player and the recording panel share, the
// link's and the window's status, and the values derived from the settings (LagThresholdSamples,
// BdDimColour). Whatever one object alone keeps lives in that object, but for MeterWork. Whoever
// builds the road owns it (the main window's parts, the replay driver, a test rig or benchmark)
// and passes it by reference.
struct MeterState {
  // Input and engine
  std::int32_t Reading = 0;
  bool NewSample = false;
  std::int16_t FrameCode = 0;
  bool SetRequest = false;
  bool RestartPending = false;
  bool NeedleFrozen = false;
  core::OleColour LedColour = 0;
  std::string BaseText;
  std::int16_t BdTotal = 0;
  bool BdCounting = false;
  std::string BdText;
  std::int32_t TagNumber = 0;
  bool TagPending = false;
  std::int32_t AudioSecond = 0;
  bool OverrideLive = false;
  // Derived from the alert settings by their menu handlers.
  std::int16_t LagThresholdSamples = 0;
  MeterWork Work;

  // Current sample buffer
  core::SessionRecord CurrentRecord;
  // Recording
  bool Recording = false;
  std::int32_t SampleCount = 0;
  std::int32_t RecordNumber = 1;
  std::string ClockFilePath;
  // Audio
  std::int64_t AudioPosition = 0;  // bytes or ms: 64 bits, as x 1000 it passes 2^31
  std::int32_t AudioBytesPerSec = 0;
  // Playback
  bool PlayingBack = false;
  std::int32_t SelectionStart = 0;
  std::int32_t SelectionEnd = 0;
  // Display
  core::OleColour BdDimColour = 0;
  // Shell
  bool ConnectResolved = false;
};

}  // namespace engine
