#pragma once

#include <map>
#include <string>
#include <vector>

#include "library/session_row.h"

namespace library {

struct FoundRecording {
  std::string path;
  FileStamp stamp;
};

// The recordings in one folder (not its subfolders): every regular "NAME.hvd" with at least one
// record, with the stamps of its notes and audio. Left out: hidden names (a save's temporaries),
// the recording buffer and the empty file the save-mode test leaves. A folder that cannot be
// read has none.
std::vector<FoundRecording> Find_Recordings(const std::string& folder);

// The stamp of one recording's files as Find_Recordings gives it; hvdSize -1 when it is none.
FileStamp Stamp_Recording(const std::string& hvdPath);

// What an update must do to make the index match the folders: read the recordings that are new
// or whose files changed (by size and modification time), drop the rows of those that are gone.
struct IndexPlan {
  std::vector<FoundRecording> toRead;
  std::vector<std::string> toRemove;
};
IndexPlan Plan_Index_Changes(const std::map<std::string, FileStamp>& indexed,
                             const std::vector<FoundRecording>& found);

// A folder as the library keeps it: absolute, "." and ".." resolved, no trailing "/" ("" when
// `folder` is empty).
std::string Folder_Key(const std::string& folder);

}  // namespace library
