#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/owned_file.h"

namespace core {

struct WriteOptions {
  // Refuse: the name must be a regular file or missing (a file of ours). Follow: a symbolic link
  // keeps pointing at its target, which is replaced in the target's folder (a user's dotfiles).
  // Replace: the new file takes the name, a link there included (a save into a folder that
  // others may write to).
  Links links = Links::Refuse;
  // Where the folder may not be written but the file may, rewrite the file itself instead of
  // failing. Only for files that must stay where they are (a user's settings).
  bool inPlaceAsLastResort = false;
  // What Copy_File_Atomically's source may be: Refuse for a file of ours (a buffer), where a
  // planted link would copy someone else's file.
  Links source = Links::Follow;
  // Health data (notes, the session library): the file is 0600 whatever the umask or the mode
  // of the file it replaces, so only its owner can read it.
  bool ownerOnly = false;
};

// Replaces the file's contents as a whole: the new bytes go to a hidden temporary
// ".NAME.XXXXXX" beside the file, are synced, and the temporary is renamed over the file, so any
// failure or kill leaves either the old file or the new one. A file we may not write is left
// alone (a rename would get round its permissions); a missing folder is not created. A new file
// gets 0666 less the umask, a replaced one keeps its mode and owner.
FileStatus Write_File_Atomically(const std::string& path, std::string_view contents,
                                 WriteOptions options = {});

// Copies the regular file `from` (links followed unless options.source says otherwise) to `to`
// the same way, and checks that the copy has the source's size before it takes the name.
FileStatus Copy_File_Atomically(const std::string& from, const std::string& to,
                                WriteOptions options = {});

// The file a chain of symbolic links ends at; a dangling link gives the path its target would
// have. Other paths come back as they are.
std::string Link_Target(const std::string& path);

// Removes the temporaries ".NAME.XXXXXX" of the given names that an interrupted save left in
// folder. A temporary is locked while it is being written, so one that a running save still
// holds is left alone. Returns how many were removed.
int Remove_Stale_Temporaries(const std::string& folder, const std::vector<std::string>& names);

// The same for files of any name that end in one of `endings` (".hvd": saves, whose names are
// the user's): their temporaries ".NAME.hvd.XXXXXX", and "NAME.END" for each of `partialEndings`
// (".wav.part": a copy written under its final name plus an ending, then renamed). NAME is never
// empty. Only our own unheld regular files go, never a link.
int Remove_Stale_Save_Temporaries(const std::string& folder,
                                  const std::vector<std::string>& endings,
                                  const std::vector<std::string>& partialEndings);

}  // namespace core
