// libs: hv3_settings hv3_core
// The session config is a plain text file anyone can edit.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/session_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields =
      settings::Parse_Session_Config(std::string_view(reinterpret_cast<const char*>(data), size));
  if (fields && (fields->CommPortNumber < 0 || fields->CommPortNumber > settings::kMaxCommPort)) {
    __builtin_trap();
  }
  return 0;
}
