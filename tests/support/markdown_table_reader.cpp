/*
 * Takes a pipe table apart line by line and gives up at the first broken rule. Cells splits and
 * unescapes a line, IsDelimiter checks the cells of the second line, and ReadMarkdownTable holds
 * the lines to the header's cell count.
 */
#include "tests/support/markdown_table_reader.h"

#include <cstddef>

namespace zelvan::testing {
namespace {

bool IsAsciiPunctuation(char c) {
    return std::string_view("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~").find(c) != std::string_view::npos;
}

std::string Trimmed(const std::string& cell) {
    const std::size_t first = cell.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return cell.substr(first, cell.find_last_not_of(' ') - first + 1);
}

// The cells of one line, or nothing when it does not start and end with a pipe.
std::optional<MarkdownRow> Cells(std::string_view line) {
    if (line.size() < 2 || line.front() != '|' || line.back() != '|' ||
        (line.size() >= 3 && line[line.size() - 2] == '\\')) {
        return std::nullopt;
    }
    MarkdownRow cells;
    std::string cell;
    // Starts past the opening pipe. The closing pipe pushes the last cell, so nothing is left
    // over: "|a|b|" gives a and b.
    for (std::size_t i = 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            const char next = line[i + 1];
            // A pipe counts as punctuation, so an escaped one joins the cell here and never
            // reaches the branch that ends it.
            if (IsAsciiPunctuation(next)) {
                cell += next;
                ++i;
            } else {
                cell += c;
            }
        } else if (c == '|') {
            cells.push_back(Trimmed(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    return cells;
}

bool IsDelimiter(const std::string& cell) {
    std::string_view dashes = cell;
    if (!dashes.empty() && dashes.front() == ':') {
        dashes.remove_prefix(1);
    }
    if (!dashes.empty() && dashes.back() == ':') {
        dashes.remove_suffix(1);
    }
    // At least one dash must remain: ":-:" passes, ":" alone does not.
    return !dashes.empty() && dashes.find_first_not_of('-') == std::string_view::npos;
}

}  // namespace

std::optional<std::vector<MarkdownRow>> ReadMarkdownTable(std::string_view text) {
    std::vector<MarkdownRow> rows;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::optional<MarkdownRow> cells = Cells(text.substr(start, end - start));
        start = end + 1;
        // The delimiter row is held to the header's width too, since rows already contains the
        // header by then.
        if (!cells || (!rows.empty() && cells->size() != rows.front().size())) {
            return std::nullopt;
        }
        if (++lineNumber == 2) {
            for (const std::string& cell : *cells) {
                if (!IsDelimiter(cell)) {
                    return std::nullopt;
                }
            }
            continue;
        }
        rows.push_back(*cells);
    }
    // Empty text or a header alone is not a table.
    if (lineNumber < 2) {
        return std::nullopt;
    }
    return rows;
}

}  // namespace zelvan::testing
