#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace recorder {

// What finishing an interrupted recording did.
struct RecoveryReport {
  bool interrupted = false;     // a marker was found: the last recording did not stop
  std::string name;             // its DateTimeName ("" when the marker was damaged)
  std::int64_t records = 0;     // a damaged buffer may hold more than 32 bits count
  std::int32_t durationMs = 0;  // the last whole record's time
  bool audio = false;           // its audio was recovered
  bool notes = false;           // its notes went with it where it was saved or kept
  std::string bufferPath;       // tmp.hvd
  std::string audioPath;        // tmp.wav, when audio was recovered
  std::string savedBase;        // Auto Save: the saved files' name without extension
  // Not saved by its mode: the copy under its own name in the recovered folder, without
  // extension; the next REC empties the buffer, never this copy.
  std::string keptBase;
  std::vector<std::string> problems;
  // Something stands in the marker's place that cannot be read: nothing else was done.
  std::string markerProblem;
  // A write failed that may work another time (a full disk): the marker stays for that.
  bool tryAgain = false;

  // "The recording of 5-Oct-10 14.07.09 was interrupted. It has been recovered: ..."
  std::string Message() const;
  // Where the recording now lies under a name of its own (saved or kept), without extension;
  // "" when it lies in the buffer only.
  const std::string& Held_Base() const { return savedBase.empty() ? keptBase : savedBase; }
};

// The folder beside the buffer where a recovered recording that its mode did not save is kept.
inline constexpr const char* kRecoveredFolder = "recovered";
// Names a kept recording whose marker did not say its own.
inline constexpr const char* kUnnamedRecovery = "Recovered recording";

// Finishes the recording of the buffer `bufferPath` that a marker beside it says was
// interrupted, as STOP would have: the spooled audio without its first second becomes the
// buffer's .wav, a partly written last record is cut off, Auto Save saves both (and the notes
// beside the buffer) under the recording's name, and the marker goes. A recording that is not
// saved so is copied with its sound and notes into the recovered folder beside the buffer,
// under its date-time name. Nothing happens without a marker.
RecoveryReport Recover_Interrupted_Recording(const std::string& bufferPath);

// The minutes (however many) and seconds of a duration: "12:34", "125:07".
std::string Format_Duration(std::int32_t durationMs);

}  // namespace recorder
