/*
 * Holds the rows of a search in one sorted vector and answers the table view from it. Set_Rows and
 * sort both run Sort_Rows inside a model reset, so a view reads rows_ only in the chosen order. A
 * reset makes views drop their current row, so a caller that wants to keep it must remember the
 * path and look it up with Row_Of.
 */
#include "app/qt/session_list_model.h"

#include <QDateTime>
#include <QPixmap>
#include <algorithm>

namespace app {
namespace {

QString Q(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A line of the notes for the list; the rest is in the preview.
QString First_Line(const library::ListedSession& s) {
  // Damage is checked first, so such a row shows this message whatever notesStart holds.
  if (s.notesCondition == library::NotesCondition::Damaged)
    return QStringLiteral("(the notes could not be read)");
  QString text = Q(s.notesStart);
  // "Calm\nSecond" has its newline at 4 and becomes "Calm …"; text without a newline is shown
  // unchanged.
  const qsizetype end = text.indexOf(QLatin1Char('\n'));
  if (end >= 0) text = text.left(end) + QStringLiteral(" …");
  return text;
}

}  // namespace

void Session_List_Model::Set_Rows(std::vector<library::ListedSession> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  Sort_Rows();
  endResetModel();
}

// The pointer leads into rows_ and is good until the next Set_Rows or sort. The row -1 of an
// invalid index gives null.
const library::ListedSession* Session_List_Model::Row(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  return &rows_[static_cast<std::size_t>(row)];
}

int Session_List_Model::Row_Of(const std::string& path) const {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].path == path) return static_cast<int>(i);
  }
  return -1;
}

// The table is flat: a valid parent is a cell, and cells have no children.
int Session_List_Model::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int Session_List_Model::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QString Session_List_Model::Length_Text(std::int64_t ms) {
  // Rounds to the nearest second before the form is chosen: 59,499 ms gives "0:59" and 59,500
  // gives "1:00", while 3,599,500 becomes 3600 s and so "1:00:00", not "60:00".
  const auto s = static_cast<long long>((ms + 500) / 1000);
  if (s < 3600) return QString::asprintf("%lld:%02lld", s / 60, s % 60);
  return QString::asprintf("%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
}

QVariant Session_List_Model::data(const QModelIndex& index, int role) const {
  const library::ListedSession* s = Row(index.row());
  if (!s) return {};
  if (role == Qt::DecorationRole && index.column() == Overview && pictures_) return pictures_(*s);
  if (role == Qt::ToolTipRole) return Q(s->path);
  if (role == Qt::TextAlignmentRole && (index.column() == Length || index.column() == Tags))
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case Started:
      return QDateTime::fromSecsSinceEpoch(s->startedUtc)
          .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    case Length:
      return Length_Text(s->durationMs);
    case Audio:
      return s->audio ? QStringLiteral("Yes") : QString();
    case Client:
      return Q(s->client);
    case Title:
      return Q(s->title);
    case Tags:
      return s->tagCount;
    case Notes:
      return First_Line(*s);
    default:
      return {};
  }
}

QVariant Session_List_Model::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // The names stand in the order of Column; a new column needs its name at the same place.
  static const char* const kNames[] = {"Started", "Length", "Audio",    "Client",
                                       "Title",   "Tags",   "Overview", "Notes"};
  return section >= 0 && section < kColumns ? QString::fromLatin1(kNames[section]) : QVariant();
}

void Session_List_Model::sort(int column, Qt::SortOrder order) {
  beginResetModel();
  sortColumn_ = column;
  sortOrder_ = order;
  Sort_Rows();
  endResetModel();
}

void Session_List_Model::Sort_Rows() {
  using S = library::ListedSession;
  auto text = [](const std::string& a, const std::string& b) {
    return QString::localeAwareCompare(Q(a), Q(b));
  };
  std::function<int(const S&, const S&)> compare;
  switch (sortColumn_) {
    case Length:
      compare = [](const S& a, const S& b) {
        // Gives -1, 0 or 1 without squeezing a difference of lengths into an int: 5000 against
        // 3000 is 1 - 0 = 1.
        return (a.durationMs > b.durationMs) - (a.durationMs < b.durationMs);
      };
      break;
    case Audio:
      compare = [](const S& a, const S& b) { return int(a.audio) - int(b.audio); };
      break;
    case Client:
      compare = [text](const S& a, const S& b) { return text(a.client, b.client); };
      break;
    case Title:
      compare = [text](const S& a, const S& b) { return text(a.title, b.title); };
      break;
    case Tags:
      compare = [](const S& a, const S& b) {
        return (a.tagCount > b.tagCount) - (a.tagCount < b.tagCount);
      };
      break;
    case Notes:
      // Compares the whole of notesStart, though the cell shows just its first line.
      compare = [text](const S& a, const S& b) { return text(a.notesStart, b.notesStart); };
      break;
    default:  // the start; the overview has no order of its own
      compare = [](const S& a, const S& b) {
        return (a.startedUtc > b.startedUtc) - (a.startedUtc < b.startedUtc);
      };
      break;
  }
  const bool up = sortOrder_ == Qt::AscendingOrder;
  std::stable_sort(rows_.begin(), rows_.end(), [&](const S& a, const S& b) {
    // Equal values fall back to the start time in the same direction, so one client's sessions run
    // oldest first when ascending. Both directions use a strict comparison, as stable_sort
    // requires.
    const int c = compare(a, b);
    if (c != 0) return up ? c < 0 : c > 0;
    return up ? a.startedUtc < b.startedUtc : a.startedUtc > b.startedUtc;
  });
}

}  // namespace app
