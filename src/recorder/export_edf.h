#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/session_record.h"
#include "recorder/export_start.h"
#include "recorder/export_timeline.h"
#include "recorder/replace_file.h"

namespace recorder {

// EDFlib keeps at most this many bytes of an annotation and drops the rest without a word.
inline constexpr std::size_t kEdfAnnotationBytes = 40;

// The annotation at time 0 of an export whose start is a guess.
inline constexpr const char* kGuessedStartAnnotation = "Start time guessed from the file's time";

struct EdfHeader {
  ExportStart start;      // years outside 1985..2084 are written as 1985-01-01 00:00:00
  std::string equipment;  // the program and its version
  std::string meterNote;  // the meter's model and serial number; empty when not known
  std::string client;     // the session's client and title (UTF-8); empty when not known
  std::string title;
};

// The signals of the export (kExportSignals), one-second data records; the last one is
// filled out with the last sample, and an "End of recording" event marks where the recording
// ends. Each event is an annotation, a note cut to fit EDFlib's length as One_Line_Text cuts it.
Failure Write_Edf(const std::string& path, const std::vector<core::SessionRecord>& records,
                  const ExportTimeline& timeline, const EdfHeader& header);

}  // namespace recorder
