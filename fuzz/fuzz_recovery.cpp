// libs: hv3_recorder hv3_core
// What an interrupted recording left: its marker, and the header of a spool cut off anywhere.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "recorder/recovery_marker.h"
#include "recorder/wav_tail.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto marker = recorder::Parse_Marker(bytes)) {
    // Whatever was read writes back to the same fields.
    const auto again = recorder::Parse_Marker(recorder::Format_Marker(*marker));
    if (!again || again->name != marker->name || again->saveFolder != marker->saveFolder ||
        again->spoolPath != marker->spoolPath) {
      __builtin_trap();
    }
  }
  // The file may be longer than its header (the samples after it) but never shorter.
  for (const std::int64_t extra : {std::int64_t{0}, std::int64_t{12345}}) {
    const auto layout = recorder::Read_Wav_Layout(bytes, static_cast<std::int64_t>(size) + extra);
    if (layout && (layout->dataBytes < 0 || layout->dataBytes % layout->blockAlign != 0 ||
                   layout->dataOffset > static_cast<std::int64_t>(size))) {
      __builtin_trap();
    }
  }
  return 0;
}
