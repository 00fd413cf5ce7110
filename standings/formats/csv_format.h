#pragma once

#include <string>

#include "standings/output_layout.h"
#include "standings/table_columns.h"

namespace zelvan {

// RFC 4180: a UTF-8 byte order mark (so that a spreadsheet opened by a double click reads
// UTF-8, not the system's code page), a header row, one row per recording, CRLF line ends as
// the RFC has them. A field is quoted only when it holds a comma or a quotation mark. For
// spreadsheets: escapes are not reversible, and a text field that starts with =, +, - or @ gets
// a leading apostrophe so that it is never run as a formula.
struct CsvFormat {
    void appendHeader(const OutputLayout& layout, std::string& out) const;
    void appendRow(const OutputLayout& layout, const TableRow& row, bool first,
                   std::string& out) const;
    void appendFooter(const OutputLayout& layout, std::string& out) const;
};

}  // namespace zelvan
