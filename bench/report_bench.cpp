// The session report of a 6-hour recording (1.08 M records, a tag a minute, body motion now and
// then): from the file to the PDF's or the PNG's bytes, as the menu and hv3-tool make it (the
// scan, the figures, the model and the drawing), and the size of what it writes. The bytes'
// size is the counter "bytes".
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/qt_report_drawing.h"
#include "recorder/recording_file.h"
#include "recorder/report_job.h"

namespace {

constexpr std::int32_t kRecords = 6 * 3600 * 50;

const std::string& Six_Hour_File() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() /
                           ("report_bench_" + std::to_string(::getpid()) + ".hvd"))
                              .string();
    recorder::Recording_File file;
    file.Create(p);
    int tag = 0;
    for (std::int32_t n = 1; n <= kRecords; ++n) {
      core::SessionRecord r;
      r.TimeMs = n * 20;
      r.Raw = static_cast<std::uint16_t>(20000 + (n % 9000) + (n % 377 == 0 ? 5000 : 0));
      const int half = 40 + (n / 20000) % 40;
      r.Base = static_cast<std::uint16_t>(half * 512 + (n / 50000) % 400);
      r.Needle = static_cast<std::int16_t>((n % 4000) - 2000);
      r.Flags = (n / 1000) % 20 == 0 ? core::kLampBodyMotion : 0;
      if (n % 3000 == 0) {
        ++tag;
        r.TagLow = static_cast<std::uint8_t>(tag % 256);
        r.TagHigh = static_cast<std::uint8_t>(tag / 256);
        r.TagMark = core::kTagMarkByte;
      }
      file.Write(n, r);
    }
    file.Close();
    std::atexit([] { std::filesystem::remove(path); });
    return p;
  }();
  return path;
}

// The painter's fonts need a GUI application; the offscreen platform needs no screen.
void Gui() {
  static std::unique_ptr<QGuiApplication> app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "report_bench";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
}

void BM_Report(benchmark::State& state) {
  Gui();
  recorder::ReportJob job;
  job.recordingPath = Six_Hour_File();
  job.name = "six hours";
  job.format = state.range(0) == 0 ? recorder::ReportFormat::Pdf : recorder::ReportFormat::Png;
  platform::Qt_Report_Drawing drawing;
  drawing.Set_Paper(QPageSize(QPageSize::A4));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const recorder::ReportFile file = recorder::Make_Report_File(job, drawing);
    if (!file.Ok()) state.SkipWithError(file.error.c_str());
    bytes = file.bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
// 0: PDF; 1: PNG at the default width.
BENCHMARK(BM_Report)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same with the position bar's scan at hand, as the window has it: the figures, the model
// and the drawing alone.
void BM_Report_From_Scan(benchmark::State& state) {
  Gui();
  recorder::Recording_File file;
  file.Open(Six_Hour_File(), recorder::Recording_File::Mode::ReadOnly);
  recorder::Bar_Overview scan;
  scan.Compute(file);
  file.Close();
  recorder::ReportJob job;
  job.recordingPath = Six_Hour_File();
  job.name = "six hours";
  job.scan = &scan;
  platform::Qt_Report_Drawing drawing;
  drawing.Set_Paper(QPageSize(QPageSize::A4));
  for (auto _ : state) {
    const recorder::ReportFile out = recorder::Make_Report_File(job, drawing);
    benchmark::DoNotOptimize(out.bytes.size());
  }
}
BENCHMARK(BM_Report_From_Scan)->Unit(benchmark::kMillisecond);

}  // namespace
