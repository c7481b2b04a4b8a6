#pragma once

#include <cstdio>

#include "sim_options.h"
#include "waveform.h"

namespace sim {

// The stream of the first options.writeSeconds seconds after the start sequence, written at
// once: the frames the meter would send 20 ms apart, with the switch presses and radio-link
// errors of --switch-every and --link-errors-every at their times. Makes recordings with
// hv3-tool replay without waiting in real time. Returns the exit code.
int Write_Stream(const SimOptions& options, const StreamFrames* stream, std::FILE* out);

}  // namespace sim
