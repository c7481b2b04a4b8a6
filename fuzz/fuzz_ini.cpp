// libs: hv3_settings hv3_core
// The settings file comes from the user's disk and may hold anything.
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/ini_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  settings::IniDocument doc(text);
  static const char* const kProbes[][2] = {
      {"Colors", "Dial_Color"}, {"Format", "Needle_Width"}, {"Settings", "Gain"}, {"", ""}};
  for (const auto& p : kProbes) {
    (void)doc.Get(p[0], p[1]);
    doc.Set(p[0], p[1], "1");
    // Whatever was set must read back, and a second write must not grow the file.
    if (p[1][0] != '\0' && doc.Get(p[0], p[1]) != std::string("1")) __builtin_trap();
    const std::size_t before = doc.Text().size();
    doc.Set(p[0], p[1], "1");
    if (doc.Text().size() != before) __builtin_trap();
  }
  return 0;
}
