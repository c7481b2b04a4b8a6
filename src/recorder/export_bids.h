#pragma once

#include <string>
#include <vector>

#include "core/session_record.h"
#include "recorder/bids_files.h"
#include "recorder/export_timeline.h"
#include "recorder/replace_file.h"
#include "recorder/session_notes.h"

namespace recorder {

// The labels a recording takes in a data set; an empty one takes its default.
struct BidsLabels {
  std::string subject;  // default: the session's client as a label, else "unknown"
  std::string session;  // default: the subject's next session number (1 for a new subject)
  std::string task;     // default: the session's title as a label, else "biofeedback"
};

struct BidsRecording {
  const std::vector<core::SessionRecord>& records;
  const ExportTimeline& timeline;  // its events with their notes
  const SessionNotes& notes;       // for the labels' defaults
  BidsFacts facts;
};

// Writes the recording into the BIDS data set `folder` as
// sub-S/ses-N/beh/sub-S_ses-N_task-T_{physio.tsv.gz,physio.json,events.tsv,events.json}, lists
// it with its time in the session's scans table and the subject in participants.tsv; a new
// data set (a folder that is not there yet, or empty) also gets dataset_description.json and a
// README. A folder that holds other things is refused, and so is a recording whose files are
// there already. Every file appears whole or not at all; `physioPath` names the physio file.
Failure Write_Bids(const std::string& folder, const BidsLabels& labels,
                   const BidsRecording& recording, std::string& physioPath);

}  // namespace recorder
