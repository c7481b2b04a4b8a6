// Position and mode queries while recording and while playing, through the command strings as
// the recorder sends them. With HV3_SOUND_SERVER set they run against the sound server's
// streams, else against the null device.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/audio_device.h"
#include "platform/audio_sound_device.h"

namespace {

// Both benchmarks open the alias WavFile, start it, time only the status queries and close the
// alias after the loop. The backend depends on whether HV3_SOUND_SERVER exists, not on its value,
// so setting it to 0 still selects the sound system. The playing benchmark also needs a real media
// file, found through HV3_BIN_DIR.
platform::AudioBackend Backend() {
  return std::getenv("HV3_SOUND_SERVER") ? platform::AudioBackend::kSoundSystem
                                         : platform::AudioBackend::kNull;
}

std::filesystem::path Clock_File() {
  // The fallback is relative, so without HV3_BIN_DIR it is looked up from the working directory.
  const char* bin = std::getenv("HV3_BIN_DIR");
  return std::filesystem::path(bin ? bin : "build/bin") / "dummy.mp3";
}

void Query(benchmark::State& state, platform::SoundDevice& device, std::string_view command) {
  std::string reply;
  for (auto _ : state) {
    device.Send(command, &reply);
    benchmark::DoNotOptimize(reply);
  }
}

void BM_RecordingPosition(benchmark::State& state) {
  platform::SoundDevice device(std::filesystem::temp_directory_path(), Backend());
  device.Send("open new type waveaudio alias WavFile", nullptr);
  device.Send("set WavFile time format bytes", nullptr);
  device.Send("record WavFile", nullptr);
  Query(state, device, core::kPositionQuery);
  device.Send("close WavFile", nullptr);
}
BENCHMARK(BM_RecordingPosition);

void BM_PlayingPositionAndMode(benchmark::State& state) {
  platform::SoundDevice device(std::filesystem::temp_directory_path(), Backend());
  // The quotes keep a path with spaces in one piece within the command string.
  if (device.Send("open \"" + Clock_File().string() + "\" type mpegvideo alias WavFile", nullptr) !=
      0) {
    state.SkipWithError("no clock file: set HV3_BIN_DIR to the build's bin folder");
    return;
  }
  device.Send("play WavFile", nullptr);
  std::string reply;
  // One iteration sends two queries, so its time is for the pair and not comparable with the
  // single query timed above.
  for (auto _ : state) {
    device.Send(core::kPositionQuery, &reply);
    benchmark::DoNotOptimize(reply);
    device.Send("status WavFile mode", &reply);
    benchmark::DoNotOptimize(reply);
  }
  device.Send("close WavFile", nullptr);
}
BENCHMARK(BM_PlayingPositionAndMode);

}  // namespace
