// libs: hv3_device hv3_recorder hv3_engine hv3_settings hv3_core
// The byte stream of a serial port may hold anything: noise, cut frames, no carriage return.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "device/frame.h"
#include "device/replay_driver.h"

namespace {

class CountingWriter : public core::RecordWriter {
 public:
  void Write_Record(std::int16_t, std::uint8_t) override { ++written; }
  std::size_t written = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kModels[] = {"40", "3A", "31", "77"};
  device::Replay_Options options;
  options.model = kModels[data[0] & 3];
  options.burst = 1 + (data[0] >> 2) % 50;
  options.switchMode = 1 + (data[0] >> 7);
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

  // Decoding any assembly text gives a value in range or none.
  device::FrameText text;
  for (char c : stream.substr(0, 8)) text.Append(c);
  const device::DeviceFrame frame = device::Decode_Frame(text);
  if (frame.Value && (*frame.Value < 0 || *frame.Value > 65535)) __builtin_trap();

  CountingWriter writer;
  device::Replay_Driver driver(options);
  driver.Start(writer);
  driver.Run(stream);
  const engine::MeterState& s = driver.State();
  // Every frame takes at least one byte, and every drawn sample one receive event.
  if (s.Reading < 0 || s.Reading > 65535) __builtin_trap();
  if (static_cast<std::size_t>(s.SampleCount) > stream.size()) __builtin_trap();
  if (writer.written > static_cast<std::size_t>(driver.Events())) __builtin_trap();
  return 0;
}
