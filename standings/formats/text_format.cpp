/*
 * Writes each record as a block of lines onto the caller's string, with nothing before the first
 * block or after the last. The ranked and by-player parts are added around the same core lines,
 * and names, paths and the level line pass through AppendVisible on their way out.
 */
#include "standings/formats/text_format.h"

#include "platform/visible_text.h"

namespace zelvan {

void TextFormat::appendHeader(const OutputLayout& /*layout*/, std::string& /*out*/) const {}

void TextFormat::appendRow(const OutputLayout& layout, const TableRow& row, bool first,
                           std::string& out) const {
    const JudgeRecord& record = *row.record;
    // By-player parts need a ranked layout and a row that carries a player; the null check guards
    // the dereferences below.
    const bool byPlayer = layout.ranked && layout.byPlayer && row.player != nullptr;
    // Written before each later record, so the output doesn't end in a blank line.
    if (!first) {
        out += '\n';
    }
    if (layout.ranked) {
        out += '#';
        out += row.place ? std::to_string(*row.place) : std::string("-");
        out += ' ';
    }
    if (byPlayer) {
        AppendVisible(out, row.player->player);
        out += ", " + std::to_string(row.player->runs) +
               (row.player->runs == 1 ? " run: " : " runs: ");
    }
    AppendVisible(out, record.path);
    out += '\n';
    AppendVisible(out, RecordLevelLine(record));
    out += '\n';
    out += RecordTimeLine(record);  // made by the result's formatting: plain ASCII
    out += '\n';
    out += RecordPointsLine(record);
    out += '\n';
    if (layout.sha256) {
        out += "SHA-256: ";
        if (record.sha256) {
            out += DigestHex(*record.sha256);
        }
        out += '\n';
    }
    if (byPlayer && !row.player->sameAs.empty()) {
        out += "Same recording: ";
        AppendVisible(out, row.player->sameAs);
        out += '\n';
    }
}

void TextFormat::appendFooter(const OutputLayout& /*layout*/, std::string& /*out*/) const {}

}  // namespace zelvan
