/*
 * Shows the stored sessions as a filtered table beside a preview and hands the chosen one to the
 * opening callbacks. A changed filter leads to Refresh, which searches the store, refills the
 * model, selects a row and brings preview and status up to date. Typing and library changes go
 * through single-shot timers first, so a burst costs fewer searches. Selected() points into the
 * model's rows, so the pointer must be fetched again after a refill or a sort.
 */
#include "app/qt/sessions_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "library/session_time.h"

namespace app {
namespace {

// Leaves 4 to spare around the list picture's height of 22.
constexpr int kRowHeight = 26;
const QSize kListPicture(160, 22);
const QSize kPreviewPicture(400, 64);

QString Q(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

// The filters' signals are connected after their first values are set, so building the window
// starts no search; the list stays empty until Refresh runs. The store's index is kept by
// reference and must outlive the window.
Sessions_Window::Sessions_Window(Session_Library& library, Opening opening, QWidget* parent)
    : QWidget(parent, Qt::Window),
      library_(library),
      opening_(std::move(opening)),
      pictures_(library.Index()),
      model_([this](const library::ListedSession& s) {
        // Runs when a row is painted and reads the ratio then, so a move to a screen with another
        // ratio gets pictures of its own.
        return pictures_.Picture(s.id, kListPicture, devicePixelRatioF());
      }) {
  setWindowTitle(QStringLiteral("Sessions"));
  resize(1240, 660);

  client_ = new QComboBox;
  client_->setMinimumContentsLength(16);
  fromOn_ = new QCheckBox(QStringLiteral("From"));
  toOn_ = new QCheckBox(QStringLiteral("To"));
  from_ = new QDateEdit(QDate::currentDate().addMonths(-1));
  to_ = new QDateEdit(QDate::currentDate());
  for (QDateEdit* d : {from_, to_}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setEnabled(false);
  }
  search_ = new QLineEdit;
  search_->setPlaceholderText(QStringLiteral("Words in client, title, notes or tags"));
  search_->setClearButtonEnabled(true);
  auto* filters = new QHBoxLayout;
  filters->addWidget(new QLabel(QStringLiteral("Client:")));
  filters->addWidget(client_);
  filters->addSpacing(12);
  filters->addWidget(fromOn_);
  filters->addWidget(from_);
  filters->addWidget(toOn_);
  filters->addWidget(to_);
  filters->addSpacing(12);
  filters->addWidget(new QLabel(QStringLiteral("Search:")));
  filters->addWidget(search_, 1);

  table_ = new QTableView;
  table_->setModel(&model_);
  table_->setSortingEnabled(true);
  // With sorting enabled, setting the indicator also sorts the model, so the list begins with the
  // newest session.
  table_->horizontalHeader()->setSortIndicator(Session_List_Model::Started, Qt::DescendingOrder);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setAlternatingRowColors(true);
  table_->setWordWrap(false);
  table_->setIconSize(kListPicture);
  table_->verticalHeader()->hide();
  // Fixed sizes: measuring ten thousand rows' contents would take longer than the list.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  // One width for each Column value, in that order; a new column without an entry here would make
  // the loop read past the end. The picture's column gets 160 + 12 = 172.
  const int widths[] = {122, 56, 46, 120, 130, 40, kListPicture.width() + 12, 200};
  for (int c = 0; c < Session_List_Model::kColumns; ++c) table_->setColumnWidth(c, widths[c]);
  table_->horizontalHeader()->setStretchLastSection(true);

  heading_ = new QLabel;
  heading_->setWordWrap(true);
  heading_->setTextFormat(Qt::PlainText);
  picture_ = new QLabel;
  picture_->setMinimumSize(kPreviewPicture);
  picture_->setFrameShape(QFrame::StyledPanel);
  preview_ = new QPlainTextEdit;
  preview_->setReadOnly(true);
  auto* previewPane = new QWidget;
  auto* previewLayout = new QVBoxLayout(previewPane);
  previewLayout->setContentsMargins(0, 0, 0, 0);
  previewLayout->addWidget(heading_);
  previewLayout->addWidget(picture_);
  previewLayout->addWidget(preview_, 1);

  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->addWidget(table_);
  splitter->addWidget(previewPane);
  splitter->setStretchFactor(0, 1);
  // A wider window gives its extra room to the table; the preview keeps its width.
  splitter->setStretchFactor(1, 0);
  splitter->setSizes({800, kPreviewPicture.width() + 20});

  status_ = new QLabel;
  progress_ = new QProgressBar;
  progress_->setMaximumWidth(220);
  progress_->hide();
  auto* addFolder = new QPushButton(QStringLiteral("Add Folder..."));
  openButton_ = new QPushButton(QStringLiteral("Open"));
  openButton_->setDefault(true);
  auto* close = new QPushButton(QStringLiteral("Close"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(status_, 1);
  buttons->addWidget(progress_);
  buttons->addWidget(addFolder);
  buttons->addWidget(openButton_);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filters);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);

  typing_ = new QTimer(this);
  typing_->setSingleShot(true);
  typing_->setInterval(200);
  changes_ = new QTimer(this);
  changes_->setSingleShot(true);
  changes_->setInterval(300);
  loadState_ = new QTimer(this);
  loadState_->setInterval(250);
  connect(typing_, &QTimer::timeout, this, [this] { Refresh(); });
  // The clients come first because Filter reads the box: a client that has gone falls back to "All
  // clients" before the search runs.
  connect(changes_, &QTimer::timeout, this, [this] {
    Fill_Clients();
    Refresh();
  });
  connect(loadState_, &QTimer::timeout, this, [this] { Update_Open(); });
  // Starting a running timer begins its 200 ms again, so the search waits for the last keystroke.
  connect(search_, &QLineEdit::textChanged, typing_, qOverload<>(&QTimer::start));
  connect(client_, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
  for (auto [on, date] : {std::pair{fromOn_, from_}, std::pair{toOn_, to_}}) {
    connect(on, &QCheckBox::toggled, this, [this, date = date](bool checked) {
      date->setEnabled(checked);
      Refresh();
    });
    connect(date, &QDateEdit::dateChanged, this, [this] { Refresh(); });
  }
  // Must follow setModel, which gives the table a new selection model; a connection made to the
  // earlier one would miss the rows chosen here.
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { Show_Preview(); });
  connect(table_, &QTableView::activated, this, [this] { Open_Selected(); });
  // Return in the search opens the session found, as in the list.
  connect(search_, &QLineEdit::returnPressed, this, [this] { Open_Selected(); });
  connect(openButton_, &QPushButton::clicked, this, [this] { Open_Selected(); });
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  connect(addFolder, &QPushButton::clicked, this, [this] { Choose_Folder(); });
}

// Library_Changed starts no refresh while the window is hidden, so clients and rows are read anew
// here.
void Sessions_Window::Show_Now() {
  Fill_Clients();
  Refresh();
  Show_Progress();
  show();
  raise();
  activateWindow();
  loadState_->start();
  search_->setFocus();
}

void Sessions_Window::Library_Changed(bool rowsChanged) {
  Show_Progress();
  if (!rowsChanged) return;
  // Done for a hidden window as well, or it would later show pictures of the old rows.
  pictures_.Clear();
  // A running timer is left alone: steady batches would otherwise keep putting the refresh off.
  // Batches at 0, 100 and 200 ms share the one at 300.
  if (isVisible() && !changes_->isActive()) changes_->start();
}

library::SessionFilter Sessions_Window::Filter() const {
  library::SessionFilter f;
  // Entry 0 is "All clients" and sets no client in the filter.
  if (client_->currentIndex() > 0) f.client = client_->currentText().toStdString();
  if (fromOn_->isChecked())
    f.from = library::Local_Day_Start(from_->date().toString(Qt::ISODate).toStdString());
  if (toOn_->isChecked())
    f.until = library::Local_Day_End(to_->date().toString(Qt::ISODate).toStdString());
  f.text = search_->text().toStdString();
  return f;
}

void Sessions_Window::Fill_Clients() {
  const QString kept = client_->currentIndex() > 0 ? client_->currentText() : QString();
  // Without this, clearing and filling the box would signal index changes, and each would run a
  // Refresh on a half-filled list.
  const QSignalBlocker quiet(client_);
  client_->clear();
  client_->addItem(QStringLiteral("All clients"));
  for (const std::string& c : library_.Index().Clients()) client_->addItem(Q(c));
  // findText gives -1 for a client no longer there, which becomes 0, "All clients".
  client_->setCurrentIndex(std::max(0, client_->findText(kept)));
}

void Sessions_Window::Refresh() {
  const library::ListedSession* was = Selected();
  // The path is copied because Set_Rows replaces the rows that `was` points into.
  const std::string keep = was ? was->path : std::string();
  model_.Set_Rows(library_.Index().Search(Filter()));
  // A session that no longer matches the filter gives -1, and the first row is selected instead.
  const int row = keep.empty() ? -1 : model_.Row_Of(keep);
  if (row >= 0) {
    table_->selectRow(row);
  } else if (model_.rowCount() > 0) {
    table_->selectRow(0);
  }
  // Needed besides the selection's signal: a model reset clears the current row silently, and an
  // empty result selects nothing, so the old preview would stay.
  Show_Preview();
  Show_Progress();
}

void Sessions_Window::Show_Progress() {
  const Session_Library::Progress& p = library_.Current_Progress();
  const int shown = model_.rowCount();
  QString text =
      shown == 1 ? QStringLiteral("1 session") : QStringLiteral("%1 sessions").arg(shown);
  if (library_.Folders().empty())
    text += QStringLiteral(" (no folders yet: add one, or save or load a recording)");
  // A total of 0 shows no bar, since a range of 0 to 0 would turn it into an endless busy sign.
  if (p.busy && p.total > 0) {
    text += QStringLiteral(" · reading recordings: %1 of %2").arg(p.done).arg(p.total);
    progress_->setRange(0, static_cast<int>(p.total));
    progress_->setValue(static_cast<int>(p.done));
    progress_->show();
  } else {
    progress_->hide();
  }
  status_->setText(text);
}

const library::ListedSession* Sessions_Window::Selected() const {
  // Goes by the current index; with none its row is -1, for which the model returns null.
  if (!table_ || !table_->selectionModel()) return nullptr;
  return model_.Row(table_->selectionModel()->currentIndex().row());
}

void Sessions_Window::Show_Preview() {
  const library::ListedSession* s = Selected();
  // Comes before the early return so that Open is also disabled when no session is selected.
  Update_Open();
  if (!s) {
    heading_->clear();
    picture_->clear();
    preview_->clear();
    return;
  }
  QString heading =
      QDateTime::fromSecsSinceEpoch(s->startedUtc).toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
      QStringLiteral("  ·  ") + Session_List_Model::Length_Text(s->durationMs);
  if (!s->client.empty()) heading += QStringLiteral("  ·  ") + Q(s->client);
  if (!s->title.empty()) heading += QStringLiteral("  ·  ") + Q(s->title);
  heading_->setText(heading);
  picture_->setPixmap(pictures_.Picture(s->id, kPreviewPicture, devicePixelRatioF()));
  QString text;
  // The full notes and tags are read from the store for this one session; without a detail the
  // preview still gives the path.
  if (const auto detail = library_.Index().Detail(s->id)) {
    if (!detail->notesError.empty())
      text += QStringLiteral("The notes could not be read: ") + Q(detail->notesError) + "\n\n";
    text += Q(detail->notes);
    if (!detail->tagTexts.empty()) text += QStringLiteral("\n\nTags:\n") + Q(detail->tagTexts);
  }
  preview_->setPlainText(text + QStringLiteral("\n\n") + Q(s->path));
}

void Sessions_Window::Update_Open() {
  std::string why;
  // Without an `offered` callback opening counts as not offered, and the tooltip stays empty.
  const bool offered = opening_.offered && opening_.offered(&why);
  openButton_->setEnabled(offered && Selected() != nullptr);
  // The reason LOAD is refused goes before the hint to choose a session.
  openButton_->setToolTip(!offered     ? Q(why)
                          : Selected() ? QString()
                                       : QStringLiteral("Choose a session first"));
}

void Sessions_Window::Open_Selected() {
  const library::ListedSession* s = Selected();
  // Return and a double-click get here without the button, so its state is checked for them too.
  if (!s || !openButton_->isEnabled()) return;
  // `opened` runs only after `open` has returned true, so a failed load leaves this window in
  // front.
  if (opening_.open && opening_.open(s->path) && opening_.opened) opening_.opened();
}

void Sessions_Window::Choose_Folder() {
  // Not modal to the program: the meter goes on while the folder is chosen.
  auto* dialog = new QFileDialog(this, QStringLiteral("Add a Folder of Recordings"));
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Sent when a folder is accepted; cancelling adds nothing.
  connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& folder) {
    library_.Add_Folder(folder.toStdString());
    Show_Progress();
  });
  // Returns at once, so the dialog lives on the heap and deletes itself when closed.
  dialog->open();
}

}  // namespace app
