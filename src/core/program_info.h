#pragma once

namespace core {

inline constexpr const char* kProgramTitle = "hv3 Zovoziv";
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 3;
inline constexpr const char* kVersionNumbers = "1.0.3";
inline constexpr const char* kUserGuideName = "hv3 Zovoziv User Guide V1.0.pdf";
inline constexpr const char* kClockFileName = "dummy.mp3";
// Every recording goes here first; a recovered one gets its sound beside it.
inline constexpr const char* kBufferFileName = "tmp.hvd";
inline constexpr const char* kBufferAudioName = "tmp.wav";

}  // namespace core
