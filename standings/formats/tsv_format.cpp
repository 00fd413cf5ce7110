/*
 * Supplies the tab and line-end marks and the text escaping, and leaves the walk over the columns
 * to the shared line functions, which keeps header and rows in the same column order.
 */
#include "standings/formats/tsv_format.h"

#include <string_view>

#include "platform/visible_text.h"

namespace zelvan {
namespace {

constexpr LineMarks kMarks{"", "\t", "\n"};

// AppendFieldLine takes a pointer to a function of two arguments, so the choice of reversible
// escapes is bound here.
void AppendTsvText(std::string& out, std::string_view text) {
    AppendVisible(out, text, Escaping::reversible);
}

}  // namespace

void TsvFormat::appendHeader(const OutputLayout& layout, std::string& out) const {
    AppendHeaderLine(layout, kMarks, out);
}

void TsvFormat::appendRow(const OutputLayout& layout, const TableRow& row, bool /*first*/,
                          std::string& out) const {
    AppendFieldLine(layout, row, kMarks, AppendTsvText, out);
}

void TsvFormat::appendFooter(const OutputLayout& /*layout*/, std::string& /*out*/) const {}

}  // namespace zelvan
