/*
 * Shows the model's tag rows in a table, the current row's text in a field below it, and the
 * session's client, title and notes. Typing goes straight to the model through the signal
 * handlers, and Refresh brings the widgets back in line with the model, writing only what differs.
 * The table cells carry each tag's number and record as user data, which Refresh and
 * Show_Selected_Text read to tell rows apart. Open refreshes first, then places the window the
 * first time and picks where the keyboard goes.
 */
#include "app/qt/notes_window_widget.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "recorder/notes_window.h"

namespace app {
namespace {

// kColumns stands last so that it equals the number of columns, 4; a new column goes before it,
// with its header label in the same position.
enum Column { kTime, kTag, kBase, kText, kColumns };
constexpr int kWidthPx = 440;
constexpr int kHeightPx = 520;
constexpr int kLeastHeightPx = 320;  // below the main window: else it goes beside it

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Leaves out the editable flag, so text changes only through the field below the table. The table
// owns the item once setItem has taken it.
QTableWidgetItem* Cell(const QString& text, Qt::Alignment align = Qt::AlignLeft) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setTextAlignment(align | Qt::AlignVCenter);
  return item;
}

// A field shows the model's text unless it already does: setting it would move the cursor of
// someone typing in it.
void Show_Text(QLineEdit* field, const std::string& text) {
  if (field->text().toStdString() != text) field->setText(Q(text));
}

}  // namespace

Notes_Window_Widget::Notes_Window_Widget(recorder::Notes_Window& model, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool), model_(model), mainWindow_(mainWindow) {
  setObjectName("frmNotes");
  auto* layout = new QVBoxLayout(this);

  table_ = new QTableWidget(0, kColumns, this);
  table_->setHorizontalHeaderLabels({"Time", "Tag", "Base", "Text"});
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setToolTip("Double-click or Return: the play range starts at the tag");
  layout->addWidget(table_, 1);

  auto* tagRow = new QHBoxLayout;
  tagLabel_ = new QLabel("Tag text:", this);
  tagText_ = new QLineEdit(this);
  tagText_->setToolTip("Return: back to the meter");
  tagLabel_->setBuddy(tagText_);
  tagRow->addWidget(tagLabel_);
  tagRow->addWidget(tagText_, 1);
  layout->addLayout(tagRow);

  auto* session = new QGroupBox("Session", this);
  auto* form = new QFormLayout(session);
  client_ = new QLineEdit(session);
  title_ = new QLineEdit(session);
  notes_ = new QPlainTextEdit(session);
  // Tab moves on to the next control instead of putting a tab character into the notes.
  notes_->setTabChangesFocus(true);
  form->addRow("&Client:", client_);
  form->addRow("T&itle:", title_);
  form->addRow("&Notes:", notes_);
  layout->addWidget(session, 1);

  problem_ = new QLabel(this);
  problem_->setWordWrap(true);
  problem_->setStyleSheet("color: #b00000");
  problem_->hide();
  layout->addWidget(problem_);

  // A double-click, or Return on a row (the view's activation), moves the range to its tag.
  connect(table_, &QTableWidget::activated,
          [this](const QModelIndex& index) { model_.Row_Activated(std::size_t(index.row())); });
  // Fires for the user's moves and also when Refresh or Select_Row changes the current cell, so
  // the field follows in each case.
  connect(table_, &QTableWidget::currentCellChanged, [this] { Show_Selected_Text(); });
  // textEdited is sent for typing but not for setText, so filling the line edits from the model
  // doesn't come back as an edit.
  connect(tagText_, &QLineEdit::textEdited, [this](const QString& text) {
    if (editingTag_ != 0) model_.Tag_Text_Edited(editingTag_, text.toStdString());
  });
  connect(tagText_, &QLineEdit::returnPressed, [this] { Back_To_Meter(); });
  connect(client_, &QLineEdit::textEdited,
          [this](const QString& text) { model_.Client_Edited(text.toStdString()); });
  connect(title_, &QLineEdit::textEdited,
          [this](const QString& text) { model_.Title_Edited(text.toStdString()); });
  // QPlainTextEdit has no signal for typing alone: textChanged also follows setPlainText, so
  // refreshing_ keeps Refresh from reporting the model's own text as an edit.
  connect(notes_, &QPlainTextEdit::textChanged, [this] {
    if (!refreshing_) model_.Notes_Edited(notes_->toPlainText().toStdString());
  });
  resize(kWidthPx, kHeightPx);
  // Comes last because it writes to all the widgets made above.
  Refresh();
}

void Notes_Window_Widget::Refresh() {
  refreshing_ = true;
  setWindowTitle(Q(model_.Caption()));
  const std::vector<recorder::TagRow> rows = model_.Rows();
  // Rows count as the same when number and record match in order. The table is then left standing,
  // which keeps its selection and scroll position while texts change.
  bool sameRows = table_->rowCount() == static_cast<int>(rows.size());
  for (int i = 0; sameRows && i < table_->rowCount(); ++i) {
    sameRows = table_->item(i, kTag)->data(Qt::UserRole).toInt() == rows[std::size_t(i)].number &&
               table_->item(i, kTime)->data(Qt::UserRole).toInt() == rows[std::size_t(i)].record;
  }
  if (!sameRows) {
    // The row that was current stays current when it is still there.
    const int current = table_->currentRow();
    // Read before setRowCount, which deletes the items of rows it cuts off.
    const int record = current >= 0 ? table_->item(current, kTime)->data(Qt::UserRole).toInt() : -1;
    const int number = current >= 0 ? table_->item(current, kTag)->data(Qt::UserRole).toInt() : 0;
    table_->setRowCount(static_cast<int>(rows.size()));
    int keep = -1;
    for (int i = 0; i < table_->rowCount(); ++i) {
      const recorder::TagRow& r = rows[std::size_t(i)];
      auto* time = Cell(Q(r.time), Qt::AlignRight);
      // The time cell holds the record and the tag cell the number as integers, so later
      // comparisons don't depend on how the text is formatted.
      time->setData(Qt::UserRole, r.record);
      auto* tag = Cell(QString::number(r.number), Qt::AlignRight);
      tag->setData(Qt::UserRole, r.number);
      table_->setItem(i, kTime, time);
      table_->setItem(i, kTag, tag);
      table_->setItem(i, kBase, Cell(Q(r.base), Qt::AlignRight));
      table_->setItem(i, kText, Cell(Q(r.text)));
      if (r.record == record && r.number == number) keep = i;
    }
    table_->resizeColumnsToContents();
    // With keep at -1 both arguments are -1, which leaves no cell current.
    table_->setCurrentCell(keep, keep >= 0 ? kTime : -1);
  } else {
    for (int i = 0; i < table_->rowCount(); ++i) {
      const QString text = Q(rows[std::size_t(i)].text);
      if (table_->item(i, kText)->text() != text) table_->item(i, kText)->setText(text);
    }
  }
  // Needed after both branches: a changed text, or a current cell that stays at the same place,
  // sends no currentCellChanged.
  Show_Selected_Text();

  const bool editable = model_.Editable();
  for (QWidget* w : {static_cast<QWidget*>(client_), static_cast<QWidget*>(title_),
                     static_cast<QWidget*>(notes_)}) {
    w->setEnabled(editable);
  }
  const recorder::SessionNotes& session = model_.Session();
  Show_Text(client_, session.Client);
  Show_Text(title_, session.Title);
  // setPlainText resets the cursor and the undo history, so it runs only when the text differs.
  if (notes_->toPlainText().toStdString() != session.Notes) notes_->setPlainText(Q(session.Notes));
  problem_->setText(Q(model_.Problem()));
  problem_->setVisible(!model_.Problem().empty());
  refreshing_ = false;
}

// Points the text field at the current row. With tag 3 current, editingTag_ is 3 and the label
// reads "Tag 3 text:"; with no row it is 0, the field is emptied and disabled, and the edit
// handler passes nothing on.
void Notes_Window_Widget::Show_Selected_Text() {
  const int row = table_->currentRow();
  editingTag_ = row >= 0 ? table_->item(row, kTag)->data(Qt::UserRole).toInt() : 0;
  tagText_->setEnabled(editingTag_ != 0 && model_.Editable());
  tagLabel_->setText(editingTag_ != 0 ? QString("Tag %1 text:").arg(editingTag_) : "Tag text:");
  Show_Text(tagText_, row >= 0 ? table_->item(row, kText)->text().toStdString() : std::string());
}

// The row has to exist in the table already, as its item is used for scrolling.
void Notes_Window_Widget::Select_Row(int row) {
  table_->setCurrentCell(row, kTime);
  table_->scrollToItem(table_->item(row, kTime));
}

void Notes_Window_Widget::Open() {
  Refresh();
  if (!placed_) Place_Beside_Main_Window();
  show();
  raise();
  activateWindow();
  // The row index comes from the model and is used on the table, which is why Refresh ran first.
  // Selecting the whole text lets typing replace it.
  if (const auto row = model_.Row_To_Type()) {
    Select_Row(static_cast<int>(*row));
    tagText_->setFocus(Qt::OtherFocusReason);
    tagText_->selectAll();
    return;
  }
  // A row that is already current is kept; the first is chosen only when there is none.
  if (table_->currentRow() < 0 && table_->rowCount() > 0) Select_Row(0);
  table_->setFocus(Qt::OtherFocusReason);
}

void Notes_Window_Widget::Back_To_Meter() {
  if (!mainWindow_) return;
  mainWindow_->raise();
  mainWindow_->activateWindow();
}

// Keys the focused child leaves unhandled travel up to this widget, so Escape works from its
// controls. The notes window stays open.
void Notes_Window_Widget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Back_To_Meter();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Under the main window, whose bottom is the position bar and the recording panel, as wide as
// it; beside it when the screen has no room below; over its edge when it has none there either.
void Notes_Window_Widget::Place_Beside_Main_Window() {
  // Set once, so later openings leave the window where the user has moved it.
  placed_ = true;
  if (!mainWindow_) return;
  const QRect main = mainWindow_->frameGeometry();
  const QScreen* screen =
      mainWindow_->screen() ? mainWindow_->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
  // resize() takes the size without the frame while move() places the frame, so the frame's share
  // is worked out separately.
  const int frameW = frameGeometry().width() - geometry().width();
  const int frameH = frameGeometry().height() - geometry().height();
  // QRect::bottom() is the last row inside, so the difference is the free height. With the area
  // ending at 1079, the main window at 699 and a 30 px frame, 380 are free, 350 are needed, and
  // the height becomes min(520, 350) = 350.
  const int below = area.bottom() - main.bottom();
  if (below >= kLeastHeightPx + frameH) {
    resize(std::max(main.width() - frameW, kWidthPx), std::min(kHeightPx, below - frameH));
    move(main.left(), main.bottom() + 1);
    return;
  }
  const QSize size = frameGeometry().size();
  // Tries the right side, then the left, then the screen's right edge. For an area of 0 to 1919, a
  // main window from 300 to 1499 and a width of 440: 1500 runs over, -140 is off the left, so x is
  // 1480.
  int x = main.right() + 1;
  if (x + size.width() > area.right() + 1) x = main.left() - size.width();
  if (x < area.left()) x = area.right() + 1 - size.width();
  // Lines the bottoms up where the screen allows. The top limit is applied last, so a window
  // taller than the area still shows its upper edge.
  const int y = std::max(
      area.top(), std::min(main.bottom() + 1 - size.height(), area.bottom() + 1 - size.height()));
  move(std::max(x, area.left()), y);
}

}  // namespace app
