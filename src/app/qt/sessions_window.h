#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "app/qt/session_library.h"
#include "app/qt/session_list_model.h"
#include "app/qt/session_pictures.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace app {

// File > Sessions...: the session library's list beside the main window (not modal; the meter
// keeps running). Filters by client, date range and words of the notes; previews the selected
// session's overview and notes; opens it as LOAD would.
class Sessions_Window : public QWidget {
 public:
  struct Opening {
    // Whether LOAD is offered now, and why not.
    std::function<bool(std::string* why)> offered;
    // Opens the recording as LOAD would; false when it did not load (LOAD has told why).
    std::function<bool(const std::string& path)> open;
    // After a session has loaded: the main window comes to the front.
    std::function<void()> opened;
  };

  // The library must have started (its store is open).
  Sessions_Window(Session_Library& library, Opening opening, QWidget* parent = nullptr);

  // Shows the window with the list as the library holds it now.
  void Show_Now();
  // The list again, from the store, keeping the selected session.
  void Refresh();
  void Library_Changed(bool rowsChanged);

  QTableView& Table() { return *table_; }
  Session_List_Model& Model() { return model_; }
  QLineEdit& Search_Field() { return *search_; }
  QPushButton& Open_Button() { return *openButton_; }
  QLabel& Status() { return *status_; }
  QPlainTextEdit& Preview_Text() { return *preview_; }
  QLabel& Preview_Picture() { return *picture_; }
  void Open_Selected();

 private:
  library::SessionFilter Filter() const;
  void Fill_Clients();
  void Show_Preview();
  void Show_Progress();
  void Update_Open();
  void Choose_Folder();
  const library::ListedSession* Selected() const;

  Session_Library& library_;
  Opening opening_;
  Session_Pictures pictures_;
  Session_List_Model model_;
  QComboBox* client_ = nullptr;
  QCheckBox* fromOn_ = nullptr;
  QDateEdit* from_ = nullptr;
  QCheckBox* toOn_ = nullptr;
  QDateEdit* to_ = nullptr;
  QLineEdit* search_ = nullptr;
  QTableView* table_ = nullptr;
  QLabel* heading_ = nullptr;
  QLabel* picture_ = nullptr;
  QPlainTextEdit* preview_ = nullptr;
  QLabel* status_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* openButton_ = nullptr;
  QTimer* typing_ = nullptr;     // a search runs once typing pauses
  QTimer* changes_ = nullptr;    // the list follows the library's batches, a few times a second
  QTimer* loadState_ = nullptr;  // Open follows LOAD's state while the window is up
};

}  // namespace app
