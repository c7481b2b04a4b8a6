/*
 * Gathers what a session report says about a recording beyond its records: name, meter, notes,
 * start and sound. The start comes from the first source that yields one, in the order notes,
 * name, file time. Each helper for it sets both date and startTime or leaves both alone, so with
 * no source they stay at their defaults.
 */
#include "recorder/report_facts.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "recorder/recording_export.h"

namespace recorder {

namespace {

std::string Two(int v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

void Set_Start(ReportFacts& f, const core::WallClockTime& t) {
  f.date = std::to_string(t.year) + "-" + Two(t.month) + "-" + Two(t.day);
  f.startTime = Two(t.hour) + ":" + Two(t.minute) + ":" + Two(t.second);
}

// "2027-01-05T14:07:09+01:00": the local date and time it was written in.
bool Start_From_Notes(ReportFacts& f, const std::string& startedAt) {
  // Index 10 parts the date from the time, and 19 characters fill both substr calls. The zone
  // suffix is dropped, not converted.
  if (startedAt.size() < 19 || startedAt[10] != 'T') return false;
  f.date = startedAt.substr(0, 10);
  f.startTime = startedAt.substr(11, 8);
  return true;
}

void Start_From_File(ReportFacts& f, const std::string& path, std::int32_t durationMs) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return;
  // The file time stands for the recording's end, so its length in whole seconds comes off: 90500
  // ms takes off 90 s.
  const std::time_t when = info.st_mtime - durationMs / 1000;
  std::tm local{};
  if (::localtime_r(&when, &local) == nullptr) return;
  Set_Start(f, {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec});
}

// The sound played with the recording: base.wav when it holds anything, else base.mp3.
std::string Audio_File(const std::string& recordingPath) {
  const std::filesystem::path hvd(recordingPath);
  for (const char* ending : {".wav", ".mp3"}) {
    std::filesystem::path sound = hvd;
    sound.replace_extension(ending);
    std::error_code ec;
    // With ec a missing file sets an error instead of throwing, and is passed over like an empty
    // one.
    const auto size = std::filesystem::file_size(sound, ec);
    if (!ec && size > 0) return sound.filename().string();
  }
  return {};
}

}  // namespace

ReportFacts Report_Facts_For(const std::string& recordingPath, const std::string& name,
                             const std::string& meterModel, const std::string& meterSerial,
                             std::int32_t durationMs) {
  ReportFacts f;
  f.name = name;
  f.meterModel = meterModel;
  f.meterSerial = meterSerial;
  const NotesRead read = Read_Notes_For(recordingPath);
  if (read.state == NotesState::Read) f.notes = read.notes;
  if (read.state == NotesState::Damaged) f.notesProblem = read.error;
  // Has to follow the read above: f.notes is filled only from notes in the Read state.
  if (!Start_From_Notes(f, f.notes.StartedAt)) {
    if (const auto named = Start_Time_From_Name(name)) {
      Set_Start(f, *named);
    } else {
      Start_From_File(f, recordingPath, durationMs);
    }
  }
  f.audioFile = Audio_File(recordingPath);
  return f;
}

}  // namespace recorder
