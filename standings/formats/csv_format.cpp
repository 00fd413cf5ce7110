/*
 * Appends CSV text to the caller's string: the header once, then a line for each row, with nothing
 * to close. AppendFieldLine receives AppendCsvText as the function that escapes a row's texts.
 */
#include "standings/formats/csv_format.h"

#include <string_view>

#include "platform/visible_text.h"

namespace zelvan {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr LineMarks kMarks{"", ",", "\r\n"};

// Leading characters that make a spreadsheet take a cell for a formula.
bool LooksLikeFormula(std::string_view text) {
    // The empty check must come first, as front() on an empty view is undefined.
    return !text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos;
}

void AppendCsvText(std::string& out, std::string_view text) {
    std::string field;
    if (LooksLikeFormula(text)) {
        field += '\'';
    }
    AppendVisible(field, text);
    // Tested on the finished field, so that a leading apostrophe lands inside the quotes: =A1,"x"
    // becomes "'=A1,""x""".
    if (field.find_first_of(",\"") == std::string::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

}  // namespace

void CsvFormat::appendHeader(const OutputLayout& layout, std::string& out) const {
    out += kUtf8ByteOrderMark;
    AppendHeaderLine(layout, kMarks, out);
}

void CsvFormat::appendRow(const OutputLayout& layout, const TableRow& row, bool /*first*/,
                          std::string& out) const {
    AppendFieldLine(layout, row, kMarks, AppendCsvText, out);
}

void CsvFormat::appendFooter(const OutputLayout& /*layout*/, std::string& /*out*/) const {}

}  // namespace zelvan
