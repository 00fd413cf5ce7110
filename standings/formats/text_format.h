#pragma once

#include <string>

#include "standings/output_layout.h"
#include "standings/table_columns.h"

namespace zelvan {

// Per recording its path on a line, then the Level, Time and Points lines as the window shows
// them; a blank line between recordings; LF line ends. Ranked, the path line starts with "#"
// and the place, or "#-" without one, and a blank.
struct TextFormat {
    void appendHeader(const OutputLayout& layout, std::string& out) const;
    void appendRow(const OutputLayout& layout, const TableRow& row, bool first,
                   std::string& out) const;
    void appendFooter(const OutputLayout& layout, std::string& out) const;
};

}  // namespace zelvan
