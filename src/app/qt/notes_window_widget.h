#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace recorder {
class Notes_Window;
}

namespace app {

// The notes window: the tag list (time, tag, base, text) of the recording held, the selected
// tag's text, and the session's client, title and notes. A window of its own beside the main
// window, so that typing in it is text and never the meter's keys (the main window's key
// preview takes every key aimed at it). Every edit goes to the model as it is typed.
class Notes_Window_Widget : public QWidget {
 public:
  Notes_Window_Widget(recorder::Notes_Window& model, QWidget* mainWindow);

  // Shown (beside the main window the first time), raised and given the keyboard: the latest
  // tag's text while recording, else the list.
  void Open();
  // Shows what the model holds now; what is being typed stays as it is.
  void Refresh();

  QTableWidget* Table() const { return table_; }
  QLineEdit* Tag_Text() const { return tagText_; }
  QLineEdit* Client() const { return client_; }
  QLineEdit* Title() const { return title_; }
  QPlainTextEdit* Session_Notes() const { return notes_; }
  QLabel* Problem() const { return problem_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Select_Row(int row);
  void Show_Selected_Text();
  void Back_To_Meter();
  void Place_Beside_Main_Window();

  recorder::Notes_Window& model_;
  QWidget* mainWindow_;
  QTableWidget* table_ = nullptr;
  QLabel* tagLabel_ = nullptr;
  QLineEdit* tagText_ = nullptr;
  QLineEdit* client_ = nullptr;
  QLineEdit* title_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
  QLabel* problem_ = nullptr;
  int editingTag_ = 0;  // the tag number the text field edits; 0: none
  bool placed_ = false;
  bool refreshing_ = false;
};

}  // namespace app
