/*
 * Builds the text of a data set's BIDS files in memory and returns it as strings, leaving
 * compression and disk writes to the caller. The physio rows carry no header, so their columns get
 * their names from the JSON sidecar; both walk kExportSignals in its own order, and that shared
 * order is what matches a column to its name. Events become a table with a header line and a
 * sidecar explaining it. The JSON texts go through one dump helper, which gives them the same
 * indentation and a closing newline.
 */
#include "recorder/bids_files.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "core/program_info.h"
#include "recorder/export_csv.h"
#include "recorder/export_notes.h"
#include "recorder/export_signals.h"

namespace recorder {

namespace {

using Json = nlohmann::ordered_json;

// Works on bytes; the cast to unsigned char is needed because std::tolower is undefined for a
// negative char. The Columns list and the per-column keys both come from here, so they match
// exactly.
std::string Column_Name(const ExportSignal& signal) {
  std::string name = signal.name;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::string Dumped(const Json& j) {
  // The replace handler turns bytes that are not valid UTF-8 into U+FFFD, where the default
  // handler would throw. Valid non-ASCII text is written as it is, not escaped.
  return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// A note as one TSV field: on one line, in double quotes (its own doubled) when it holds one, so
// that a reader does not take a quote at its start for quoting.
std::string Tsv_Note(const std::string& note) {
  if (note.empty()) return "n/a";
  const std::string line = On_One_Line(note);
  if (line.find('"') == std::string::npos) return line;
  std::string quoted = "\"";
  // The note: say "go" comes out as "say ""go""", the outer quotes included.
  for (char c : line) {
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  return quoted + "\"";
}

}  // namespace

std::string Bids_Physio_Rows(const std::vector<core::SessionRecord>& records,
                             const ExportTimeline& timeline) {
  std::string out;
  out.reserve(timeline.sampleRecord.size() * 32);
  // Each entry is an index into `records`, which must hold it. A gap repeats an index, so the rows
  // stay evenly spaced, as the fixed SamplingFrequency needs.
  for (const std::size_t index : timeline.sampleRecord) {
    const core::SessionRecord& r = records[index];
    for (int s = 0; s < kExportSignalCount; ++s) {
      if (s > 0) out.push_back('\t');
      Append_Decimal(out, kExportSignals[s].physical(r));
    }
    out.push_back('\n');
  }
  return out;
}

std::string Bids_Physio_Json(const BidsFacts& facts) {
  // An ordered_json keeps its keys in the order they are set here.
  Json j;
  j["SamplingFrequency"] = core::kSamplesPerSecond;
  j["StartTime"] = 0;
  Json columns = Json::array();
  for (const ExportSignal& signal : kExportSignals) columns.push_back(Column_Name(signal));
  j["Columns"] = columns;
  j["Manufacturer"] = "Halvorn";
  // A model or serial number that is not known leaves its key out; it is not written as an empty
  // string.
  if (!facts.meterModel.empty()) j["ManufacturersModelName"] = "hv3-" + facts.meterModel;
  if (!facts.meterSerial.empty()) j["DeviceSerialNumber"] = facts.meterSerial;
  j["SoftwareVersions"] = facts.equipment;
  // The date and time to the second take 19 characters ("2010-10-05T14:07:09"), so erasing four
  // from there drops the milliseconds and keeps the offset behind them.
  j["AcquisitionDateTime"] = Iso_Local_Time(facts.start, 0).erase(19, 4);
  j["AcquisitionDateTimeSource"] = std::string(facts.start.Guessed() ? "a guess from " : "") +
                                   std::string(Start_Source_Words(facts.start.source));
  for (const ExportSignal& signal : kExportSignals) {
    j[Column_Name(signal)] = {{"Description", signal.description}, {"Units", signal.unit}};
  }
  return Dumped(j);
}

std::string Bids_Events_Tsv(const std::vector<ExportEvent>& events) {
  std::string out = "onset\tduration\ttrial_type\tvalue\tnote\n";
  for (const ExportEvent& e : events) {
    // A negative duration marks an event without a length and is written as 0.000. A tag number of
    // 0 or more decides two columns: tag 3 gives "Tag" and "3", another event its own text and
    // "n/a".
    out.append(Seconds_Text(e.onsetMs))
        .append("\t")
        .append(Seconds_Text(std::max<std::int64_t>(0, e.durationMs)))
        .append("\t")
        .append(e.tag >= 0 ? "Tag" : e.text)
        .append("\t")
        .append(e.tag >= 0 ? std::to_string(e.tag) : "n/a")
        .append("\t")
        .append(Tsv_Note(e.note))
        .append("\n");
  }
  return out;
}

std::string Bids_Events_Json() {
  // A braced list of pairs that each start with a string becomes a JSON object. The "Tag" level
  // must stay the same word that Bids_Events_Tsv writes.
  const Json j = {
      {"trial_type",
       {{"LongName", "Event"},
        {"Description", "What happened"},
        {"Levels",
         {{"Tag", "A tag written with the switch or the TAG key; value is its number"},
          {"Gap", "A stretch without samples, filled with the sample before it"},
          {"Needle frozen", "The needle was frozen"},
          {"Body Motion", "The body-motion lamp was lit"},
          {kSessionNotesEvent, "The session's own notes"}}}}},
      {"value", {{"Description", "The tag's number"}}},
      {"note",
       {{"Description", "What the practitioner wrote about the tag or the session, on one line"}}}};
  return Dumped(j);
}

std::string Bids_Dataset_Description() {
  // GeneratedBy is a list in BIDS, so Json::array wraps its single object.
  const Json j = {
      {"Name", std::string(core::kProgramTitle) + " recordings"},
      {"BIDSVersion", "1.8.0"},
      {"DatasetType", "raw"},
      {"GeneratedBy",
       Json::array({{{"Name", core::kProgramTitle}, {"Version", core::kVersionNumbers}}})}};
  return Dumped(j);
}

std::string Bids_Readme() {
  return std::string("Recordings of the Halvorn hv3 skin-resistance meter, exported by ") +
         core::kProgramTitle + " " + core::kVersionNumbers +
         ".\n\nEach session holds a recording's samples (beh/*_physio.tsv.gz, 50 a second, the\n"
         "columns named in its _physio.json) and its events (beh/*_events.tsv: tags with their\n"
         "notes, gaps, the frozen needle, body motion).\n";
}

}  // namespace recorder
