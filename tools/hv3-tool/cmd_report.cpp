// hv3-tool report: a recording's session report as PDF pages or a PNG picture.
#include <cstdio>
#include <string>
#include <string_view>

#include "commands.h"

#if __has_include(<QGuiApplication>)

#include <QGuiApplication>
#include <QtGlobal>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/qt_report_drawing.h"
#include "recorder/report_job.h"
#include "tool_output.h"

namespace {

constexpr const char* kUsage =
    "usage: hv3-tool report [--model CODE] [--serial N] [--paper a4|letter] FILE.hvd\n"
    "                       --pdf OUT.pdf | --png OUT.png [--width PX]\n"
    "  --model, --serial: the meter that made the recording, for the header\n"
    "  --paper: the PDF's paper (the locale's by default: A4, or Letter where it says so)\n"
    "  --width: the PNG's width in pixels, 400..8000 (1240 by default)\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "hv3-tool report: %s\n", message.c_str());
  return 2;
}

// Lets only critical and fatal messages through, under the tool's own prefix. Qt's debug, info and
// warning messages are dropped.
void Quiet_Qt(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "hv3-tool report: %s\n", text.toLocal8Bit().constData());
  }
}

// The whole text must be a number within the limits, both ends included. from_chars skips no
// spaces and takes no plus sign. "1240px" stops at the p, so end is not the end of the text;
// "99999999999" does not fit an int and sets ec; an empty text sets ec too. All of these give
// nullopt.
std::optional<int> Width(std::string_view text) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < recorder::kReportLeastPngWidth ||
      v > recorder::kReportMostPngWidth) {
    return std::nullopt;
  }
  return v;
}

}  // namespace

int Run_Report(int argc, char** argv) {
  recorder::ReportJob job;
  std::string out;
  std::optional<recorder::ReportFormat> format;
  // Stays empty without --paper and is handed on that way, which leaves the choice of paper to the
  // locale.
  std::optional<QPageSize> paper;
  // job.widthPx has a usable value even without --width, so it cannot show whether the option was
  // given. This flag can, and it is checked after the loop because --png may follow --width.
  bool widthGiven = false;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf("%s", kUsage);
      return 0;
    }
    const bool valued = arg == "--pdf" || arg == "--png" || arg == "--width" || arg == "--model" ||
                        arg == "--serial" || arg == "--paper";
    // Checked once here so that every argv[++i] below stays within the arguments.
    if (valued && i + 1 >= argc) return Fail(std::string(arg) + " needs a value");
    if (arg == "--pdf" || arg == "--png") {
      if (format) return Fail("give one of --pdf and --png");
      format = arg == "--pdf" ? recorder::ReportFormat::Pdf : recorder::ReportFormat::Png;
      out = argv[++i];
    } else if (arg == "--width") {
      const auto w = Width(argv[++i]);
      if (!w) return Fail("--width must be a whole number of pixels, 400..8000");
      job.widthPx = *w;
      widthGiven = true;
    } else if (arg == "--paper") {
      const std::string_view v = argv[++i];
      if (v != "a4" && v != "letter") return Fail("--paper must be a4 or letter");
      paper = QPageSize(v == "a4" ? QPageSize::A4 : QPageSize::Letter);
    } else if (arg == "--model") {
      job.meterModel = argv[++i];
    } else if (arg == "--serial") {
      job.meterSerial = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Fail("unknown option " + std::string(arg) + " (try --help)");
    } else if (job.recordingPath.empty()) {
      job.recordingPath = arg;
    } else {
      return Fail("expected one FILE.hvd (try --help)");
    }
  }
  // An empty path means that no recording was named, and an unset format that neither --pdf nor
  // --png was.
  if (job.recordingPath.empty() || !format)
    return Fail("expected FILE.hvd and --pdf OUT.pdf or --png OUT.png (try --help)");
  if (widthGiven && *format != recorder::ReportFormat::Png) return Fail("--width is for --png");
  job.format = *format;
  job.name = std::filesystem::path(job.recordingPath).stem().string();

  // The painter's fonts need a GUI application; the offscreen platform needs no screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Installed before the application is made, so messages from its start are filtered too. The
  // platform variable is also set first because the constructor reads it, and the 0 in that call
  // keeps a value the user has already set.
  qInstallMessageHandler(Quiet_Qt);
  // QGuiApplication refers to the count and the array for its whole life, so they are declared
  // before it and destroyed after it.
  int qtArgc = 1;
  char name[] = "hv3-tool";
  char* qtArgv[] = {name, nullptr};
  QGuiApplication app(qtArgc, qtArgv);

  platform::Qt_Report_Drawing drawing;
  drawing.Set_Paper(paper);
  // The finished report is held in memory before OUT is touched, so a recording that cannot be
  // read or drawn leaves an existing output as it was.
  const recorder::ReportFile file = recorder::Make_Report_File(job, drawing);
  if (!file.Ok()) return Fail(file.error);
  std::string error;
  // A device or pipe takes the bytes directly, and a regular file goes through Write_Report_File.
  // The two report in opposite ways: Write_Tool_Output returns true on success, while
  // Write_Report_File returns a reason only on failure.
  if (Is_Stream_Output(out)) {
    if (!Write_Tool_Output(out, file.bytes, error))
      return Fail("cannot write " + out + ": " + error);
  } else if (const auto failure = recorder::Write_Report_File(out, job.recordingPath, file.bytes)) {
    return Fail(*failure);
  }
  // Comes after the output is written: a damaged recording still gets its report, and the status 1
  // tells a script about the damage.
  if (file.leftOverBytes != 0) {
    std::fprintf(stderr,
                 "hv3-tool report: %s is damaged: it ends in %lld bytes that are not a whole "
                 "16-byte record\n",
                 job.recordingPath.c_str(), static_cast<long long>(file.leftOverBytes));
    return 1;
  }
  return 0;
}

#else

// Built when the compiler finds no QGuiApplication header. It has the same signature, so the
// command table in main.cpp links either way. The arguments are not looked at, and even --help
// ends with 2.
int Run_Report(int, char**) {
  std::fprintf(stderr, "hv3-tool report: not available in a build without the Qt layer\n");
  return 2;
}

#endif
