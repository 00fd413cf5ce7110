#pragma once

#include <string>

#include "standings/output_layout.h"
#include "standings/table_columns.h"

namespace zelvan {

// The records as a GitHub-flavoured Markdown pipe table, for forums and chats: a header row
// with the csv's columns, the delimiter row (numbers aligned right), then one row per
// recording; LF line ends. Every row starts and ends with a pipe, so that no field stands at
// the start of a line, where Markdown reads headings, lists and quotes.
//
// A text field is escaped as visible_text.h says, with "@" written as the escape \x40 too:
// renderers make a link of an e-mail address, "mailto:" or "xmpp:" name around an "@" whatever
// escapes it (a backslash or a reference does not). Then every character that Markdown would
// take for markup inside a line gets a backslash: \ | ` * _ ~ [ ] < > & $ (code, emphasis,
// strike-through, links and images, HTML and entities, the maths that some forums render), and
// the ":" of "://" and the "." of "www." (the other starts of a link). The rendered cell then
// reads exactly as the escaped text, and no name becomes a link; a missing value is an empty
// cell.
struct MarkdownFormat {
    void appendHeader(const OutputLayout& layout, std::string& out) const;
    void appendRow(const OutputLayout& layout, const TableRow& row, bool first,
                   std::string& out) const;
    void appendFooter(const OutputLayout& layout, std::string& out) const;
};

}  // namespace zelvan
