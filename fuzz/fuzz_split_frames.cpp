// libs: hv3_device hv3_recorder hv3_engine hv3_settings hv3_core
// A USB adapter hands a frame over in pieces wherever it likes: the samples, their records and
// the state they leave are those of the same stream arriving whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/replay_driver.h"
#include "doubles/split_delivery.h"

namespace {

struct Sample {
  std::int16_t angle;
  std::uint8_t flags;
  std::int32_t reading;
  bool operator==(const Sample&) const = default;
};

class SampleLog : public core::RecordWriter {
 public:
  explicit SampleLog(const engine::MeterState& state) : state_(state) {}
  void Write_Record(std::int16_t angle, std::uint8_t flags) override {
    samples.push_back({angle, flags, state_.Reading});
  }
  std::vector<Sample> samples;

 private:
  const engine::MeterState& state_;
};

struct Outcome {
  std::vector<Sample> samples;
  std::int32_t reading, sampleCount, tagNumber;
  std::int16_t linkErrors;
  std::string modeText;
  bool operator==(const Outcome&) const = default;
};

Outcome Replay(const device::Replay_Options& options, std::string_view stream,
               const doubles::Cuts& cuts, bool asPieces) {
  device::Replay_Driver driver(options);
  SampleLog log(driver.State());
  driver.Start(log);
  doubles::Deliver_Cut_Events(driver, stream, options.burst, cuts, asPieces);
  const engine::MeterState& s = driver.State();
  return {log.samples,
          s.Reading,
          s.SampleCount,
          s.TagNumber,
          driver.Reception().Work().LinkErrors,
          driver.Mode().text};
}

}  // namespace

// Input: a byte of model and burst, a count of cut bytes and the cuts (each an offset into its
// event, 255 for none; used in turn, event after event), then the stream.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static const char* const kModels[] = {"40", "3A", "31", "77"};
  device::Replay_Options options;
  options.model = kModels[data[0] & 3];
  options.burst = 1 + ((data[0] >> 2) & 3);
  options.switchMode = 1 + ((data[0] >> 4) & 1);
  options.lag = 1;
  const std::size_t count = data[1] % 32;
  if (size < 2 + count) return 0;
  doubles::Cuts cuts;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t c = data[2 + i];
    cuts.push_back(c == 255 ? doubles::kNoCut : c % (6 * options.burst + 2));
  }
  const std::string_view stream(reinterpret_cast<const char*>(data + 2 + count), size - 2 - count);
  if (!(Replay(options, stream, cuts, true) == Replay(options, stream, cuts, false))) {
    __builtin_trap();
  }
  return 0;
}
