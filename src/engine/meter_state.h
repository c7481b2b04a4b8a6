#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/session_record.h"
#include "core/types.h"

namespace engine {

// A line relative to the dial centre: inner x, outer x, inner y, outer y.
struct NeedleLineF {
  float innerX = 0, outerX = 0, innerY = 0, outerY = 0;
};

// The engine's working values. Times are monotonic milliseconds (core::Clock::Now_Ms).
struct MeterWork {
  std::int32_t LastNeedleAngle = 0;
  std::int16_t LastGain = 0;
  std::uint8_t LastBaseIndex = 0;
  std::int32_t AudioSecondsSeen = 0;
  std::int64_t LagTime = 0;
  std::int16_t LinkErrors = 0;
  std::array<std::int32_t, 9> FilterTaps{};  // positions 1..8, 1 newest (0 unused)
  std::int32_t FilterSum = 0;
  struct {
    std::int32_t x0 = 0, x1 = 0, x2 = 0;  // x0 newest
  } Recent;
  std::uint8_t LastFlags = 0;
  std::uint16_t LastBaseWord = 0;
  std::int64_t BodyMotionTime = 0;
  // Recorder
  std::int16_t LastSecondSamples = 0;
  std::int64_t PlaybackLagTime = 0;
  // Display
  NeedleLineF NeedleLine;
  NeedleLineF ShadowLine;
  bool ShadowShown = false;
  std::int16_t ClockMinute = 0;
  // Graph
  float GraphBaseline = 0;
  std::int16_t GraphLastGain = 0;
  std::int16_t GraphDivider = 0;
};

// The one record shared by input, engine, display and recorder; the main window owns it.
struct MeterState {
  // Input and engine
  std::int32_t Reading = 0;
  std::int32_t FilteredReading = 0;
  bool NewSample = false;
  std::int16_t FrameCode = 0;
  std::int32_t SetPoint = 0;
  bool SetRequest = false;
  bool RestartPending = false;
  bool BodyMotionActive = false;
  bool NeedleFrozen = false;
  std::int32_t BodyMotionHold = 0;  // ms; 500 from start-up
  core::OleColour LedColour = 0;
  std::string BaseText;
  std::int16_t BdTotal = 0;
  bool BdCounting = false;
  std::string BdText;
  std::int32_t TagNumber = 0;
  bool TagPending = false;
  std::string InputStatus;
  std::int32_t AudioSecond = 0;
  bool OverrideLive = false;
  // Derived from the alert settings by their menu handlers.
  std::int16_t LagThresholdSamples = 0;
  std::int32_t BodyMotionThreshold = 0;
  MeterWork Work;

  // Current sample buffer
  core::SessionRecord CurrentRecord;
  // Recording
  bool Recording = false;
  std::int32_t SampleCount = 0;
  std::int32_t RecordNumber = 1;
  std::string RecordingFilePath;
  std::int32_t RecordCount = 0;
  std::int32_t DurationMs = 0;
  std::string TempRecordingPath;
  std::string ClockFilePath;
  // Audio
  std::int32_t AudioPosition = 0;
  std::string AudioReply;
  std::int32_t AudioResult = 0;
  std::string AudioMode;
  std::int16_t AudioKind = 0;  // 1 mp3, 2 wav
  std::int32_t AudioSamplesPerSec = 0;
  std::int32_t AudioBitsPerSample = 0;
  std::int32_t AudioChannels = 0;
  std::int32_t AudioBytesPerSec = 0;
  // Playback
  bool PlayingBack = false;
  std::int32_t PlayStartRecord = 0;
  std::int32_t PlayEndRecord = 0;
  std::int32_t SelectionStart = 0;
  std::int32_t SelectionEnd = 0;
  std::int16_t SavedDialType = 0;
  std::int16_t SavedGain = 0;
  bool SavedFreezeEnable = false;
  bool SavedBdCounting = false;
  std::int16_t SavedBdTotal = 0;
  // Display
  std::string ModeText;
  core::OleColour ModeColour = 0;
  core::OleColour BdDimColour = 0;
  float NonClientHeight = 0;
  float NonClientWidth = 0;
  // Graph
  std::array<std::int32_t, 200> GraphSamples{};
  std::int16_t GraphPosition = 0;
  std::int16_t GraphOldest = 0;
  std::array<bool, 201> GraphTimeMarks{};
  std::array<float, 7> GraphLevels{};  // positions 1..6
  // Shell
  bool KeyReleased = true;
  bool ConnectResolved = false;
};

}  // namespace engine
