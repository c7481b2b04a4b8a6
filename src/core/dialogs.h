#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/types.h"

namespace core {

struct FileDialogRequest {
  std::string title;
  std::string fileName;  // pre-filled name
  std::string filter;    // "description|pattern"
  std::string initialDir;
  bool confirmOverwrite = false;
  bool mustExist = false;
  // The type (counting the filter's pairs from 0) that names a folder rather than a file:
  // choosing it turns a save dialog into a folder chooser. -1: none.
  int folderType = -1;
};

struct FileDialogResult {
  std::string path;       // full path chosen
  std::string fileTitle;  // the file's name without its folder
  int filterIndex = -1;   // the type chosen, counting the filter's pairs from 0; -1 unknown
};

enum class MsgButtons { OK, YesNo, RetryCancel };
enum class MsgIcon { None, Error, Exclamation, Question, Information };
enum class MsgResult { OK, Yes, No, Retry, Cancel };

// Every dialog the core needs; std::nullopt means the user cancelled.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual std::optional<FileDialogResult> File_Open(const FileDialogRequest& request) = 0;
  virtual std::optional<FileDialogResult> File_Save(const FileDialogRequest& request) = 0;
  // Starts from the colour last chosen in it during this run.
  virtual std::optional<OleColour> Choose_Colour() = 0;
  virtual MsgResult Message_Box(std::string_view text, std::string_view title, MsgButtons buttons,
                                MsgIcon icon) = 0;
  // A note that needs no answer (a job done): shown without waiting for it to be read.
  virtual void Notice(std::string_view text, std::string_view title) = 0;
};

}  // namespace core
