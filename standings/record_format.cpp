/*
 * Passes each of the three output parts to the writer that the layout's format selects. The
 * writers have no common base class: a switch picks the type at run time, and the generic lambda
 * is compiled for every one of them, so a new writer needs all three members with matching
 * parameters.
 */
#include "standings/record_format.h"

#include "standings/formats/csv_format.h"
#include "standings/formats/html_format.h"
#include "standings/formats/json_format.h"
#include "standings/formats/markdown_format.h"
#include "standings/formats/text_format.h"
#include "standings/formats/tsv_format.h"

namespace zelvan {
namespace {

// Calls `write` with the format's writer, whose three parts every format names alike.
template <typename Write>
void WithWriter(OutputFormat format, Write write) {
    // Each call makes a fresh writer, so nothing is remembered between rows; that is why `first`
    // has to come from the caller.
    switch (format) {
        case OutputFormat::text:
            return write(TextFormat{});
        case OutputFormat::csv:
            return write(CsvFormat{});
        case OutputFormat::tsv:
            return write(TsvFormat{});
        case OutputFormat::json:
            return write(JsonFormat{});
        case OutputFormat::html:
            return write(HtmlFormat{});
        case OutputFormat::markdown:
            return write(MarkdownFormat{});
    }
}

}  // namespace

void AppendHeader(const OutputLayout& layout, std::string& out) {
    WithWriter(layout.format, [&](auto writer) { writer.appendHeader(layout, out); });
}

void AppendRow(const OutputLayout& layout, const TableRow& row, bool first, std::string& out) {
    WithWriter(layout.format, [&](auto writer) { writer.appendRow(layout, row, first, out); });
}

void AppendRecord(const OutputLayout& layout, const JudgeRecord& record,
                  std::optional<std::size_t> place, bool first, std::string& out) {
    // The temporary row only points at the caller's record and ends with this call.
    AppendRow(layout, {&record, place}, first, out);
}

void AppendFooter(const OutputLayout& layout, std::string& out) {
    WithWriter(layout.format, [&](auto writer) { writer.appendFooter(layout, out); });
}

}  // namespace zelvan
