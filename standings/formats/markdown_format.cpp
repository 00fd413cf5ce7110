#include "standings/formats/markdown_format.h"

#include <cstddef>
#include <string_view>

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
    // An "@" makes a link of the name around it whatever escapes it: as an escape, none.
    const std::string shown = Visible(text, Escaping::visible, "@");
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

constexpr LineMarks kMarks{"| ", " | ", " |\n"};

}  // namespace

void MarkdownFormat::appendHeader(const OutputLayout& layout, std::string& out) const {
    AppendHeaderLine(layout, kMarks, out);
    out += '|';
    for (const TableColumn& column : TableColumns(layout)) {
        // The trailing colon right-aligns number columns. This line needs as many cells as the
        // header line, or the table is not recognised.
        out += column.number ? " ---: |" : " --- |";
    }
    out += '\n';
}

void MarkdownFormat::appendRow(const OutputLayout& layout, const TableRow& row, bool /*first*/,
                               std::string& out) const {
    AppendFieldLine(layout, row, kMarks, AppendMarkdownText, out);
}

void MarkdownFormat::appendFooter(const OutputLayout& /*layout*/, std::string& /*out*/) const {}

}  // namespace zelvan
