#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::testing {

using MarkdownRow = std::vector<std::string>;

// Reads a GitHub-flavoured Markdown pipe table the way a forum's renderer takes it apart, and
// fails on what would not render as one table: every line starts and ends with a pipe and ends
// in LF; the second line is the delimiter row (dashes, a colon at either end for alignment);
// every row has as many cells as the header. A pipe after a backslash is text, not a cell's
// end; a backslash before ASCII punctuation stands for that character, before anything else for
// itself; cells are trimmed of blanks. Returns the header and the rows (not the delimiter row),
// or nothing (nullopt) for text that breaks a rule.
std::optional<std::vector<MarkdownRow>> ReadMarkdownTable(std::string_view text);

}  // namespace zelvan::testing
