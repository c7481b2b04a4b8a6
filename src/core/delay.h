#pragma once

namespace core {

// Delays count in ticks of the system timer; eighteen make the nominal second (0.972 s).
inline constexpr int kTickMs = 54;
inline constexpr int kTicksPerSecond = 18;

}  // namespace core
