#pragma once

#include <string>
#include <vector>

namespace recorder {

// What a save under `base` (the path without ".hvd") would do to files already there.
struct SaveClash {
  // Written over: base.hvd, base.wav with audio, and base.notes.json (the notes go with the
  // recording, and a recording without notes takes the old ones away).
  std::vector<std::string> replaced;
  // Without audio, the audio of the recording being replaced: on a load with audio it would
  // be paired with the new records. Audio beside no .hvd is someone else's and stays.
  std::vector<std::string> removed;

  bool None() const { return replaced.empty() && removed.empty(); }
};

SaveClash Find_Save_Clash(const std::string& base, bool audio);

// "\"/r/keep.hvd\", \"/r/keep.wav\" and \"/r/keep.notes.json\" already exist. Replace them?"
std::string Replace_Question(const SaveClash& clash);

// Removes clash.removed; one line for the user per file that could not be removed.
std::vector<std::string> Remove_Stale_Audio(const SaveClash& clash);

}  // namespace recorder
