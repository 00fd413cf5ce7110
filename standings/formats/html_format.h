#pragma once

#include <string>

#include "standings/output_layout.h"
#include "standings/table_columns.h"

namespace zelvan {

// The standings as one page to publish: a self-contained HTML document (UTF-8, the style
// inline, no script, nothing loaded from elsewhere) with the layout's title as its title and
// heading, and a table of the window's texts: the place when ranked, the path, the level, the
// result as the Time line shows it and the Points line's text (the score or the error; a
// refused path, for which the window shows none, reads "refused"). Scoring rows are set in
// bold behind a bar at their start, the others in a quieter colour with the error in italics,
// so that they part without colour too. Every text is escaped as visible_text.h says, then as
// HTML (&, <, >, " and ' as references).
//
// The page holds nothing but the records and the title, no date or version: the same
// recordings give the same page. Rows are written one at a time, as the other formats' are.
struct HtmlFormat {
    void appendHeader(const OutputLayout& layout, std::string& out) const;
    void appendRow(const OutputLayout& layout, const TableRow& row, bool first,
                   std::string& out) const;
    void appendFooter(const OutputLayout& layout, std::string& out) const;
};

}  // namespace zelvan
