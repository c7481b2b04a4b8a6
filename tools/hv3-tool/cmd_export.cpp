// hv3-tool export: a recording as EDF+ (for EDF browsers and analysis packages), as CSV (for
// spreadsheets) or into a BIDS data set (for shared research data), with its notes.
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "commands.h"
#include "core/program_info.h"
#include "recorder/recording_export.h"

namespace {

// Run_Export prints this text unchanged on standard output and returns 0 for --help, while
// refusals go through Fail to standard error.
constexpr const char* kUsage =
    "usage: hv3-tool export [--model CODE] [--serial N] FILE.hvd --edf OUT.edf | --csv OUT.csv\n"
    "       hv3-tool export [--model CODE] [--serial N] FILE.hvd --bids DIR [--subject S]\n"
    "                       [--session N] [--task T]\n"
    "  --model, --serial: the meter that made the recording, for the EDF+ header and BIDS\n"
    "  --subject, --session, --task: the recording's BIDS labels (letters and digits); by\n"
    "    default the notes' client, the subject's next session number, the notes' title\n";

// Returns the exit code instead of ending the process, so each refusal in Run_Export is a single
// return statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "hv3-tool export: %s\n", message.c_str());
  return 2;
}

}  // namespace

int Run_Export(int argc, char** argv) {
  // The window exports under the user's locale; so does the tool, so that both write the same.
  std::setlocale(LC_ALL, "");
  recorder::ExportRequest request;
  request.equipment = std::string(core::kProgramTitle) + " " + core::kVersionNumbers;
  std::optional<recorder::ExportFormat> format;
  // Options may come in any order, so a label can be read before --bids is. This flag remembers
  // that one was given, and the check waits until the loop is over.
  bool labelled = false;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf("%s", kUsage);
      return 0;
    }
    const bool output = arg == "--edf" || arg == "--csv" || arg == "--bids";
    // Points at the request field that a label option fills and is null for every other argument,
    // so the three labels share one branch below.
    std::string* label = arg == "--subject"   ? &request.bids.subject
                         : arg == "--session" ? &request.bids.session
                         : arg == "--task"    ? &request.bids.task
                                              : nullptr;
    const bool valued = output || label != nullptr || arg == "--model" || arg == "--serial";
    // This one check covers every argv[++i] below. With argc 3 and --edf at i = 2, 2 + 1 >= 3
    // holds and the command stops before reading past the arguments. A new option that takes a
    // value must be added to valued as well.
    if (valued && i + 1 >= argc) return Fail(std::string(arg) + " needs a value");
    if (output) {
      // A second output option is refused even when it repeats the first one, so one run writes
      // one format.
      if (format) return Fail("give one of --edf, --csv and --bids");
      format = arg == "--edf"   ? recorder::ExportFormat::Edf
               : arg == "--csv" ? recorder::ExportFormat::Csv
                                : recorder::ExportFormat::Bids;
      request.outputPath = argv[++i];
    } else if (label != nullptr) {
      *label = argv[++i];
      labelled = true;
    } else if (arg == "--model") {
      request.meterModel = argv[++i];
    } else if (arg == "--serial") {
      request.meterSerial = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" has size 1 and passes this test, so it is taken as the recording's path.
      return Fail("unknown option " + std::string(arg) + " (try --help)");
    } else if (request.recordingPath.empty()) {
      // An empty path stands for "not given yet". An empty argument therefore leaves it unset, and
      // the check after the loop refuses the run if no other path follows.
      request.recordingPath = arg;
    } else {
      return Fail("expected one FILE.hvd (try --help)");
    }
  }
  if (request.recordingPath.empty() || !format)
    return Fail("expected FILE.hvd and --edf OUT.edf, --csv OUT.csv or --bids DIR (try --help)");
  if (labelled && *format != recorder::ExportFormat::Bids)
    return Fail("--subject, --session and --task go with --bids");
  request.format = *format;
  // stem() drops the folder and only the last extension: "/data/run.2.hvd" gives "run.2".
  request.recordingName = std::filesystem::path(request.recordingPath).stem().string();

  const recorder::ExportOutcome outcome = recorder::Export_Recording(request);
  // A failed export ends here with 2. The messages below belong to an export that was made, and
  // they lead to 0 or 1.
  if (!outcome.Ok()) return Fail(outcome.error);
  // Only where things went and why notes are missing: never the notes themselves.
  if (*format == recorder::ExportFormat::Bids) std::printf("%s\n", outcome.written.c_str());
  // A cut note is only reported. Its full text is in the named file, so the exit code stays as it
  // is.
  if (!outcome.notesFile.empty()) {
    std::fprintf(stderr,
                 "hv3-tool export: a note too long for an EDF+ annotation is cut there and is in "
                 "full in %s\n",
                 outcome.notesFile.c_str());
  }
  // Unread notes and left-over bytes can occur together. Each prints its own message, and either
  // one is enough to make the status 1.
  int status = 0;
  if (!outcome.notesProblem.empty()) {
    std::fprintf(stderr,
                 "hv3-tool export: the notes beside %s could not be read (%s); the export has "
                 "none\n",
                 request.recordingPath.c_str(), outcome.notesProblem.c_str());
    status = 1;
  }
  // With 16-byte records, a file of 165 bytes has ten whole ones and 5 bytes over.
  if (outcome.leftOverBytes != 0) {
    std::fprintf(stderr,
                 "hv3-tool export: %s is damaged: it ends in %lld bytes that are not a whole "
                 "16-byte record; they were left out\n",
                 request.recordingPath.c_str(), static_cast<long long>(outcome.leftOverBytes));
    status = 1;
  }
  return status;
}
