/*
 * Writes a record as a block of lines straight from its values, without the shared table columns.
 * Header and footer add nothing, so the row itself must place the blank line between blocks.
 */
#include "standings/formats/text_format.h"

#include "platform/visible_text.h"

namespace zelvan {

void TextFormat::appendHeader(const OutputLayout& /*layout*/, std::string& /*out*/) const {}

void TextFormat::appendRow(const OutputLayout& layout, const TableRow& row, bool first,
                           std::string& out) const {
    const JudgeRecord& record = *row.record;
    // The block before has already ended its last line, so this one line end makes the blank line,
    // and none trails the output.
    if (!first) {
        out += '\n';
    }
    if (layout.ranked) {
        out += '#';
        out += row.place ? std::to_string(*row.place) : std::string("-");
        out += ' ';
    }
    AppendVisible(out, record.path);
    out += '\n';
    AppendVisible(out, RecordLevelLine(record));
    out += '\n';
    out += RecordTimeLine(record);  // made by the result's formatting: plain ASCII
    out += '\n';
    out += RecordPointsLine(record);
    out += '\n';
}

void TextFormat::appendFooter(const OutputLayout& /*layout*/, std::string& /*out*/) const {}

}  // namespace zelvan
