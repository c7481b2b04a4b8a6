#pragma once

#include <string>
#include <vector>

#include "core/session_record.h"
#include "recorder/export_start.h"
#include "recorder/export_timeline.h"

namespace recorder {

// What a recording's BIDS files say besides its samples.
struct BidsFacts {
  ExportStart start;
  std::string equipment;    // the program and its version
  std::string meterModel;   // the meter's model code ("3A"); empty when not known
  std::string meterSerial;  // empty when not known
};

// The physio file's text before compression: no header row, one tab-separated row per sample of
// the time line (a gap holds the record before it), the columns of kExportSignals with their
// physical values, lines ended by LF.
std::string Bids_Physio_Rows(const std::vector<core::SessionRecord>& records,
                             const ExportTimeline& timeline);

// Its sidecar: SamplingFrequency, StartTime (0: the samples start the recording), Columns, and
// for each column its Description and Units; the meter and the program; the start's local date
// and time and where it came from.
std::string Bids_Physio_Json(const BidsFacts& facts);

// The events: onset, duration (0 for a moment), trial_type ("Tag", "Gap", ...), value (a tag's
// number) and note (the tag's or the session's note on one line), "n/a" where there is none.
std::string Bids_Events_Tsv(const std::vector<ExportEvent>& events);

// What the events' columns and kinds mean.
std::string Bids_Events_Json();

// The files of a new data set.
std::string Bids_Dataset_Description();
std::string Bids_Readme();

}  // namespace recorder
