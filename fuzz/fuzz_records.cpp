// libs: hv3_recorder hv3_engine hv3_settings hv3_core
// A recording chosen with LOAD may be any file: short, damaged, huge time stamps.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "recorder/recording_file.h"

namespace {
// The input as a file of its own, gone again after the run.
struct InputFile {
  InputFile(const std::uint8_t* data, std::size_t size) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(data, 1, size, f);
      std::fclose(f);
    }
  }
  ~InputFile() { std::remove(path.c_str()); }
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("fuzz_records_" + std::to_string(::getpid()) + ".hvd"))
                               .string();
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const InputFile input(data, size);
  const std::string& path = input.path;
  recorder::Recording_File file;
  if (!file.Open(path, recorder::Recording_File::Mode::ReadWrite)) return 0;
  const std::int32_t count = file.RecordCount();
  if (count < 0 || static_cast<std::size_t>(count) * 16 > size + 8) __builtin_trap();
  (void)file.DurationMs();
  const std::int32_t whole = static_cast<std::int32_t>(size / 16);
  for (std::int32_t n = 0; n <= count + 1; ++n) {
    const auto record = file.Read(n);
    if ((n >= 1 && n <= whole) != static_cast<bool>(record) && !(n == whole + 1 && size % 16 != 0))
      __builtin_trap();
  }
  // A record written after the last one reads back as written.
  if (const auto first = file.Read(1)) {
    if (!file.Write(whole + 1, *first)) __builtin_trap();
    const auto back = file.Read(whole + 1);
    if (!back || core::Encode_Record(*back) != core::Encode_Record(*first)) __builtin_trap();
  }
  file.Close();
  return 0;
}
