#pragma once

namespace core {

// Texts of the mode line (ModeText) and the input status that several subsystems set and that
// others compare against, so each is written once.
inline constexpr const char* kNoInput = "No Input";    // the meter sends no samples
inline constexpr const char* kDemoMode = "Demo Mode";  // no meter was found
inline constexpr const char* kInputOk = "Input OK";    // samples are coming

}  // namespace core
