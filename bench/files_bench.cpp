// What a safe save costs: a settings-sized file replaced through a synced temporary and a
// rename, and the in-place last resort with its reservation and its writer process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/atomic_file.h"
#include "core/in_place_rewrite.h"

namespace {

struct BenchFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("hv3-files-bench-" + std::to_string(::getpid()));
  BenchFolder() { std::filesystem::create_directories(path); }
  ~BenchFolder() { std::filesystem::remove_all(path); }
};

// About the size of a settings file with every key.
std::string Settings_Text(char fill) {
  return std::string(2000, fill);
}

void BM_Write_File_Atomically(benchmark::State& state) {
  BenchFolder folder;
  const std::string path = (folder.path / "s.ini").string();
  int n = 0;
  for (auto _ : state) {
    if (!core::Write_File_Atomically(path, Settings_Text(n++ % 2 ? 'a' : 'b'))) {
      state.SkipWithError("write failed");
    }
  }
}
BENCHMARK(BM_Write_File_Atomically)->Unit(benchmark::kMillisecond);

void BM_Rewrite_In_Place(benchmark::State& state) {
  BenchFolder folder;
  const std::string path = (folder.path / "s.ini").string();
  std::ofstream(path) << Settings_Text('x');
  int n = 0;
  for (auto _ : state) {
    if (!core::Rewrite_In_Place(path, Settings_Text(n++ % 2 ? 'a' : 'b'))) {
      state.SkipWithError("rewrite failed");
    }
  }
}
BENCHMARK(BM_Rewrite_In_Place)->Unit(benchmark::kMillisecond);

}  // namespace
