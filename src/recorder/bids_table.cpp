/*
 * Parses a tab-separated table into rows of strings, sets one row found by its key, and joins the
 * table again. It works on text alone; reading and writing the file is the caller's part. The
 * whole table is rebuilt, so blank lines vanish and CR LF becomes LF even in rows that are not
 * touched.
 */
#include "recorder/bids_table.h"

#include <algorithm>

namespace recorder {

namespace {

using Row = std::vector<std::string>;

Row Split(std::string_view line) {
  Row fields;
  // Empty fields are kept: "a", two tabs and "b" give three fields. A row therefore has at least
  // one field.
  while (true) {
    const std::size_t tab = line.find('\t');
    fields.emplace_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

std::vector<Row> Rows_Of(std::string_view text) {
  std::vector<Row> rows;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) rows.push_back(Split(line));
    // A last line without a line end still counts as a row.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return rows;
}

std::string Joined(const Row& row) {
  std::string line;
  for (std::size_t i = 0; i < row.size(); ++i) line.append(i == 0 ? "" : "\t").append(row[i]);
  return line + "\n";
}

}  // namespace

std::optional<std::string> Tsv_With_Row(std::string_view text,
                                        const std::vector<std::string>& columns,
                                        const std::vector<std::string>& values) {
  std::vector<Row> rows = Rows_Of(text);
  if (rows.empty()) rows.push_back(columns);
  Row& header = rows.front();
  const auto key = std::find(header.begin(), header.end(), columns.front());
  if (key == header.end()) return std::nullopt;
  // Kept as an index, because adding columns below may reallocate the header and invalidate the
  // iterator.
  const std::size_t keyAt = static_cast<std::size_t>(key - header.begin());

  std::vector<std::size_t> at;  // where each of `columns` sits in the table
  for (const std::string& column : columns) {
    auto there = std::find(header.begin(), header.end(), column);
    if (there == header.end()) {
      header.push_back(column);
      there = header.end() - 1;
    }
    at.push_back(static_cast<std::size_t>(there - header.begin()));
  }
  // Gives each row the header's width, so that `keyAt` and the positions in `at` are valid in all
  // of them.
  for (Row& row : rows) row.resize(header.size(), "n/a");

  // The search starts after the header, so a value equal to the column's name cannot match it.
  auto row = std::find_if(rows.begin() + 1, rows.end(),
                          [&](const Row& r) { return r[keyAt] == values.front(); });
  if (row == rows.end()) {
    rows.emplace_back(header.size(), "n/a");
    // Adding a row may have moved them all: the iterator is taken anew, and `header` must not be
    // used from here on.
    row = rows.end() - 1;
  }
  // Needs at least as many values as columns.
  for (std::size_t i = 0; i < columns.size(); ++i) (*row)[at[i]] = values[i];

  std::string out;
  for (const Row& r : rows) out.append(Joined(r));
  return out;
}

}  // namespace recorder
