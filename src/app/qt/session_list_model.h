#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "library/session_row.h"

namespace app {

// The Sessions window's list: the rows of a search, sorted by any column, the overview picture
// asked for only when a row is drawn.
class Session_List_Model : public QAbstractTableModel {
 public:
  enum Column { Started, Length, Audio, Client, Title, Tags, Overview, Notes, kColumns };
  using Picture_Source = std::function<QPixmap(const library::ListedSession&)>;

  explicit Session_List_Model(Picture_Source pictures, QObject* parent = nullptr)
      : QAbstractTableModel(parent), pictures_(std::move(pictures)) {}

  // New rows, in the order the model is sorted in.
  void Set_Rows(std::vector<library::ListedSession> rows);
  const library::ListedSession* Row(int row) const;
  // The row showing this recording, or -1.
  int Row_Of(const std::string& path) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;

  // "1:02:03", or "2:03" under an hour.
  static QString Length_Text(std::int64_t ms);

 private:
  void Sort_Rows();
  Picture_Source pictures_;
  std::vector<library::ListedSession> rows_;
  int sortColumn_ = Started;
  Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
};

}  // namespace app
