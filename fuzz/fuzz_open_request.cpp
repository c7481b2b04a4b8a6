// libs: hv3_core
// A second start's request arrives on a socket any program of the user may write to.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/instance_handover.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const core::OpenRequest r = core::Parse_Open_Request(bytes);
  if (r.status == core::OpenRequest::Status::Complete) {
    // Only what a second start sends is taken, and nothing else with it.
    if (core::Encode_Open_Request(r.path) != bytes) __builtin_trap();
    if (!r.path.empty() && r.path.front() != '/') __builtin_trap();
  }
  if (size > core::kMostRequestBytes && r.status != core::OpenRequest::Status::Bad)
    __builtin_trap();
  return 0;
}
