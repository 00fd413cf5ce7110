#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::testing {

using CsvRow = std::vector<std::string>;

// A strict reader of RFC 4180 text, so that a test reads the command's csv the way a
// spreadsheet does and fails on anything a spreadsheet could take otherwise: every record ends
// in CR LF; a field is either unquoted (no comma, quote, CR or LF) or quoted with quotes doubled
// inside; nothing may follow a closing quote but a comma or the line end. A leading byte order
// mark is skipped. Nothing (nullopt) for text that breaks a rule.
std::optional<std::vector<CsvRow>> ReadCsv(std::string_view text);

}  // namespace zelvan::testing
