/*
 * Writes records as a Markdown table, one row at a time. The header and the rows walk the same
 * RecordColumns() and test the same `layout.ranked`, so a table needs one layout throughout for
 * its cells to line up. Text cells are escaped so that a name shows as written instead of turning
 * into markup or a link.
 */
#include "judge/markdown_format.h"

#include <cstddef>
#include <string_view>
#include <variant>

#include "judge/record_columns.h"
#include "platform/visible_text.h"

namespace zelvan {
namespace {

constexpr std::string_view kMarkup = "\\|`*_~[]<>&$";

// Whether `text` ends in "www", in any case: the dot after it would start a link.
bool EndsInWww(std::string_view text) {
    if (text.size() < 3) {
        return false;
    }
    for (const char c : text.substr(text.size() - 3)) {
        if (c != 'w' && c != 'W') {
            return false;
        }
    }
    return true;
}

void AppendMarkdownText(std::string& out, std::string_view text) {
    // Visible goes first, so a backslash it writes is itself escaped below and still shows on the
    // rendered page.
    const std::string shown = Visible(text);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char c = shown[i];
        const bool link = (c == ':' && shown.compare(i + 1, 2, "//") == 0) ||
                          (c == '.' && EndsInWww(std::string_view(shown).substr(0, i)));
        if (link || kMarkup.find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
}

}  // namespace

void AppendMarkdownHeader(const OutputLayout& layout, std::string& out) {
    // Grows along with the header, so both lines get the same number of cells; "---:" aligns a
    // column to the right.
    std::string delimiters = "|";
    out += '|';
    if (layout.ranked) {
        out += ' ';
        out += kPlaceColumn;
        out += " |";
        delimiters += " ---: |";
    }
    for (const RecordColumn& column : RecordColumns()) {
        out += ' ';
        out += column.name;
        out += " |";
        delimiters += column.number ? " ---: |" : " --- |";
    }
    out += '\n';
    out += delimiters;
    out += '\n';
}

void AppendMarkdownRow(const OutputLayout& layout, const JudgeRecord& record,
                       std::optional<std::size_t> place, std::string& out) {
    out += '|';
    if (layout.ranked) {
        out += ' ';
        // Without a place the cell stays blank but is still closed, which keeps the later cells
        // under their headings.
        if (place) {
            out += std::to_string(*place);
        }
        out += " |";
    }
    for (const RecordColumn& column : RecordColumns()) {
        out += ' ';
        const FieldValue value = column.value(record);
        if (const auto* text = std::get_if<std::string_view>(&value)) {
            AppendMarkdownText(out, *text);
        } else if (const auto* number = std::get_if<std::uint64_t>(&value)) {
            out += std::to_string(*number);
        }
        out += " |";
    }
    out += '\n';
}

}  // namespace zelvan
