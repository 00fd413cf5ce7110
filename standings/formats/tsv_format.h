#pragma once

#include <string>

#include "standings/output_layout.h"
#include "standings/table_columns.h"

namespace zelvan {

// A header row, then one row per recording, tab-separated, LF line ends; the reversible
// escapes, so that no field holds a tab or a line end.
struct TsvFormat {
    void appendHeader(const OutputLayout& layout, std::string& out) const;
    void appendRow(const OutputLayout& layout, const TableRow& row, bool first,
                   std::string& out) const;
    void appendFooter(const OutputLayout& layout, std::string& out) const;
};

}  // namespace zelvan
