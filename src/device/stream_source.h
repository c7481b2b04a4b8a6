#pragma once

#include <optional>
#include <string>

namespace device {

// The whole of a captured stream: a file, or standard input for "-". Nothing, with a one-line
// reason, when it cannot be read.
std::optional<std::string> Read_Stream(const std::string& path, std::string& error);

}  // namespace device
