#pragma once

namespace core {

// Texts of the mode line and of the input status that more than one subsystem shows, so each
// is written once.
inline constexpr const char* kNoInput = "No Input";    // the meter sends no samples
inline constexpr const char* kDemoMode = "Demo Mode";  // no meter was found
inline constexpr const char* kInputOk = "Input OK";    // samples are coming

}  // namespace core
