#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/dialogs.h"

namespace platform {

// The core's dialogs as Qt's own file, colour and message dialogs, modal to the main window.
class Qt_Dialogs : public core::Dialogs {
 public:
  void Set_Parent(QWidget* parent) { parent_ = parent; }

  std::optional<core::FileDialogResult> File_Open(const core::FileDialogRequest& request) override;
  std::optional<core::FileDialogResult> File_Save(const core::FileDialogRequest& request) override;
  std::optional<core::OleColour> Choose_Colour() override;
  core::MsgResult Message_Box(std::string_view text, std::string_view title,
                              core::MsgButtons buttons, core::MsgIcon icon) override;
  void Notice(std::string_view text, std::string_view title) override;

  // "desc|pattern|desc|pattern" as Qt's "desc (pattern);;desc (pattern)".
  static QString To_Qt_Filter(const std::string& filter);

 private:
  std::optional<core::FileDialogResult> Run_File_Dialog(const core::FileDialogRequest& request,
                                                        bool save);
  // Choosing the save dialog's folder type (FileDialogRequest::folderType) hands over to this
  // folder chooser, in the folder the save dialog showed: an existing folder, or one made with
  // its own button. The answer carries the folder type.
  std::optional<core::FileDialogResult> Run_Folder_Dialog(const core::FileDialogRequest& request,
                                                          const QString& dir);

  QPointer<QWidget> parent_;
  // Until a colour is chosen in this run the dialog starts from black, colour 0.
  QColor lastColour_ = Qt::black;
};

}  // namespace platform
