#pragma once

#include <string>

namespace recorder {

// Why a file could not be written into the folder of `path`, found by writing a small file
// there (for failures whose writer gives no reason of its own, like the audio device's).
std::string Write_Failure_Reason(const std::string& path);

}  // namespace recorder
