#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace recorder {

// A data set's table (participants.tsv, a session's scans.tsv) with the row whose first
// column, columns[0], holds values[0]: a new table when `text` is empty; a column the table
// lacks is added, "n/a" in the rows it has; that row's values are replaced when it is there,
// else the row is added at the end. Lines end in LF. Nothing when the table has no column
// columns[0] (it is not a table of such rows).
std::optional<std::string> Tsv_With_Row(std::string_view text,
                                        const std::vector<std::string>& columns,
                                        const std::vector<std::string>& values);

}  // namespace recorder
