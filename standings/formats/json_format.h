#pragma once

#include <string>

#include "standings/output_layout.h"
#include "standings/table_columns.h"

namespace zelvan {

// JSON Lines: one object per recording and line (LF), its keys the columns, so that a batch
// streams and a partial output stays readable. Texts are escaped by JSON's rules alone.
struct JsonFormat {
    void appendHeader(const OutputLayout& layout, std::string& out) const;
    void appendRow(const OutputLayout& layout, const TableRow& row, bool first,
                   std::string& out) const;
    void appendFooter(const OutputLayout& layout, std::string& out) const;
};

}  // namespace zelvan
