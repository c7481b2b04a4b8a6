#include "recorder/recording_export.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>
#include <vector>

#include "core/session_record.h"
#include "recorder/export_csv.h"
#include "recorder/export_edf.h"
#include "recorder/export_timeline.h"
#include "recorder/recording_file.h"
#include "recorder/replace_file.h"

namespace recorder {

namespace {

constexpr const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                   "jul", "aug", "sep", "oct", "nov", "dec"};

bool Equal_Ignoring_Case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// A number of `minDigits`..`maxDigits` digits at the front of `text`, which it then skips.
std::optional<int> Take_Number(std::string_view& text, std::size_t minDigits,
                               std::size_t maxDigits) {
  std::size_t n = 0;
  while (n < text.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(text[n]))) ++n;
  if (n < minDigits) return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + n, value);
  text.remove_prefix(n);
  return value;
}

bool Take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// The file's modification time less the duration: the buffer is written to its last record.
core::WallClockTime File_Start_Time(const std::string& path, std::int32_t durationMs) {
  struct stat info {};
  std::time_t when = ::stat(path.c_str(), &info) == 0 ? info.st_mtime : 0;
  when -= durationMs / 1000;
  std::tm local{};
  if (::localtime_r(&when, &local) == nullptr) return {1985, 1, 1, 0, 0, 0};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

// Short: the library leaves the recording field about 22 characters for it.
std::string Meter_Note(const ExportRequest& request) {
  std::string note;
  if (!request.meterModel.empty()) note = "hv3-" + request.meterModel;
  if (!request.meterSerial.empty()) note += (note.empty() ? "SN " : " SN ") + request.meterSerial;
  return note;
}

bool Same_File(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

}  // namespace

std::optional<core::WallClockTime> Start_Time_From_Name(std::string_view name) {
  std::string_view rest = name;
  const auto day = Take_Number(rest, 1, 2);
  if (!day || !Take(rest, '-') || rest.size() < 3) return std::nullopt;
  int month = 0;
  for (int m = 0; m < 12 && month == 0; ++m) {
    if (Equal_Ignoring_Case(rest.substr(0, 3), kMonths[m])) month = m + 1;
  }
  if (month == 0) return std::nullopt;
  rest.remove_prefix(3);
  if (!Take(rest, '-')) return std::nullopt;
  const auto year = Take_Number(rest, 2, 2);
  if (!year || !Take(rest, ' ')) return std::nullopt;
  const auto hour = Take_Number(rest, 2, 2);
  if (!hour || !Take(rest, '.')) return std::nullopt;
  const auto minute = Take_Number(rest, 2, 2);
  if (!minute || !Take(rest, '.')) return std::nullopt;
  const auto second = Take_Number(rest, 2, 2);
  if (!second || !rest.empty()) return std::nullopt;

  const int fullYear = *year >= 85 ? 1900 + *year : 2000 + *year;
  const std::chrono::year_month_day date{std::chrono::year{fullYear},
                                         std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  return core::WallClockTime{fullYear, month, *day, *hour, *minute, *second};
}

std::optional<ExportFormat> Export_Format_For_Path(std::string_view path) {
  if (path.size() < 4) return std::nullopt;
  const std::string_view extension = path.substr(path.size() - 4);
  if (Equal_Ignoring_Case(extension, ".edf")) return ExportFormat::Edf;
  if (Equal_Ignoring_Case(extension, ".csv")) return ExportFormat::Csv;
  return std::nullopt;
}

ExportOutcome Export_Recording(const ExportRequest& request) {
  ExportOutcome outcome;
  Recording_File file;
  if (!file.Open(request.recordingPath, Recording_File::Mode::ReadOnly)) {
    outcome.error = "cannot read " + request.recordingPath + ": " + std::strerror(errno);
    return outcome;
  }
  if (Same_File(request.recordingPath, request.outputPath)) {
    outcome.error = request.outputPath + " is the recording itself";
    return outcome;
  }
  const std::int64_t length = file.Length();
  if (length < 0) {
    outcome.error = "cannot read " + request.recordingPath;
    return outcome;
  }
  const std::int64_t whole = length / core::kRecordBytes;
  outcome.leftOverBytes = length % core::kRecordBytes;
  // Every record is held in memory for the time line: a file no recording can be (a damaged
  // or foreign one) is refused before anything is reserved for it, as LOAD refuses it.
  if (whole > kMostRecords) {
    outcome.error = "cannot export " + request.recordingPath + ": it holds " +
                    std::to_string(whole) + " records, more than a recording of " +
                    std::to_string(kMostRecordingDays) + " days can";
    return outcome;
  }
  std::vector<core::SessionRecord> records;
  try {
    records.reserve(static_cast<std::size_t>(whole));
  } catch (const std::bad_alloc&) {
    outcome.error = "cannot export " + request.recordingPath + ": there is not enough memory for " +
                    "its " + std::to_string(whole) + " records";
    return outcome;
  }
  for (std::int64_t n = 1; n <= whole; ++n) {
    const auto record = file.Read(static_cast<std::int32_t>(n));
    if (!record) {
      outcome.error = "cannot read record " + std::to_string(n) + " of " + request.recordingPath;
      return outcome;
    }
    records.push_back(*record);
  }
  file.Close();

  const ExportTimeline timeline = Build_Export_Timeline(records);
  if (timeline.pastTheEnd) {
    outcome.error = "record " + std::to_string(*timeline.pastTheEnd + 1) + " of " +
                    request.recordingPath + " is stamped more than a day after the start: the " +
                    "file is damaged";
    return outcome;
  }
  const Failure failure =
      Write_Via_Temporary(request.outputPath, [&](const std::string& temporary) -> Failure {
        if (request.format == ExportFormat::Csv) return Write_Csv(temporary, records, timeline);
        EdfHeader header;
        const auto named = Start_Time_From_Name(request.recordingName);
        header.start = named ? *named
                             : File_Start_Time(request.recordingPath,
                                               records.empty() ? 0 : records.back().TimeMs);
        header.equipment = request.equipment;
        header.meterNote = Meter_Note(request);
        return Write_Edf(temporary, records, timeline, header);
      });
  if (failure) outcome.error = *failure;
  return outcome;
}

}  // namespace recorder
