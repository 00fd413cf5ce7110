/*
 * Splits CSV text into rows of fields in one forward pass over a single index. The outer loop
 * takes a record and the middle loop a field; what follows the field decides the next step: a
 * comma starts another field, CR LF ends the record, and anything else rejects the whole text.
 * Empty text yields an empty list, not nullopt.
 */
#include "tests/support/csv_reader.h"

namespace zelvan::testing {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::optional<std::vector<CsvRow>> ReadCsv(std::string_view text) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::vector<CsvRow> rows;
    std::size_t at = 0;
    while (at < text.size()) {
        CsvRow row;
        for (;;) {
            std::string field;
            if (at < text.size() && text[at] == '"') {
                ++at;
                for (;;) {
                    if (at >= text.size()) {
                        return std::nullopt;  // unterminated quotes
                    }
                    if (text[at] == '"') {
                        if (at + 1 < text.size() && text[at + 1] == '"') {
                            field += '"';
                            at += 2;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    field += text[at++];
                }
            } else {
                // A CR ends the field whatever comes next; the CR LF check below rejects a lone
                // one.
                while (at < text.size() && text[at] != ',' && text[at] != '\r') {
                    if (text[at] == '"' || text[at] == '\n') {
                        return std::nullopt;
                    }
                    field += text[at++];
                }
            }
            row.push_back(std::move(field));
            if (at < text.size() && text[at] == ',') {
                ++at;
                continue;
            }
            // At the end of the text substr gives an empty view, so a last record without CR LF
            // fails here.
            if (text.substr(at, 2) != "\r\n") {
                return std::nullopt;
            }
            at += 2;
            break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace zelvan::testing
