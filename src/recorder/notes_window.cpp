/*
 * Works out the caption, the row to type in and a row's activation afresh from the keeper and the
 * meter's state on each call.
 */
#include "recorder/notes_window.h"

namespace recorder {

std::string Notes_Window::Caption() const {
  if (!keeper_.Holding() || keeper_.Name().empty()) return kTitle;
  return std::string(kTitle) + " - " + keeper_.Name();
}

std::optional<std::size_t> Notes_Window::Row_To_Type() const {
  if (!state_.Recording || keeper_.Tags().empty()) return std::nullopt;
  return keeper_.Tags().size() - 1;  // the rows begin with the recorded tags, in order
}

void Notes_Window::Row_Activated(std::size_t row) {
  const std::vector<TagRow> rows = Rows();
  // A row past the end, or with a record below 1, moves nothing.
  if (row >= rows.size() || rows[row].record < 1) return;
  player_.Go_To_Tag(BarTag{rows[row].record, rows[row].number, rows[row].timeMs, 0});
}

}  // namespace recorder
