#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/clock.h"

namespace recorder {

enum class ExportFormat { Edf, Csv };

struct ExportRequest {
  std::string recordingPath;  // the .hvd file
  // The recording's name: a date-time name ("5-Oct-10 14.07.09") gives the start time, any
  // other the file's time less its duration.
  std::string recordingName;
  std::string outputPath;
  ExportFormat format = ExportFormat::Edf;
  std::string meterModel;   // model code ("3A"); empty when not known
  std::string meterSerial;  // empty when not known
  std::string equipment;    // the program and its version
};

struct ExportOutcome {
  std::string error;               // empty on success
  std::int64_t leftOverBytes = 0;  // a partial last record, which is not exported
  bool Ok() const { return error.empty(); }
};

// Writes the recording as EDF+ or CSV. The output appears whole or not at all; the
// recording itself is never touched (an output naming it is refused).
ExportOutcome Export_Recording(const ExportRequest& request);

// The date and time of a name in the date-time form "d-mmm-yy Hh.Nn.Ss" with an English
// month; years 85..99 are 1985..1999, 00..84 are 2000..2084.
std::optional<core::WallClockTime> Start_Time_From_Name(std::string_view name);

// The format a file name asks for by its extension (.edf or .csv, any case).
std::optional<ExportFormat> Export_Format_For_Path(std::string_view path);

}  // namespace recorder
