/*
 * Turns judged records into one of several output formats, always by appending to the caller's
 * string. A caller appends the header, then each record, then the footer, with the same layout
 * throughout, since it decides both the format and whether a place comes first. The delimited
 * formats and JSON walk the shared column table, while HTML and Markdown are passed on to their
 * own functions.
 */
#include "judge/record_format.h"

#include <cstdint>
#include <variant>

#include <nlohmann/json.hpp>

#include "judge/html_format.h"
#include "judge/markdown_format.h"
#include "judge/record_columns.h"
#include "judge/visible_text.h"

namespace zelvan {
namespace {

// Without a place nothing is appended; the caller still writes the separator, so the field stays
// empty and later columns keep their position.
void AppendPlaceText(std::optional<std::size_t> place, std::string& out) {
    if (place) {
        out += std::to_string(*place);
    }
}

void AppendText(const OutputLayout& layout, const JudgeRecord& record,
                std::optional<std::size_t> place, bool first, std::string& out) {
    // The separator goes before each record but the first, so the output neither starts nor ends
    // with a blank line.
    if (!first) {
        out += '\n';
    }
    if (layout.ranked) {
        out += '#';
        // A record without a place gets "#- " in front of its path, where the third one gets "#3
        // ".
        out += place ? std::to_string(*place) : std::string("-");
        out += ' ';
    }
    AppendVisible(out, record.path);
    out += '\n';
    AppendVisible(out, LevelLine(record));
    out += '\n';
    out += TimeLine(record);  // made by the result's formatting: plain ASCII
    out += '\n';
    out += PointsLine(record);
    out += '\n';
}

// Leading characters that make a spreadsheet take a cell for a formula.
bool LooksLikeFormula(std::string_view text) {
    return !text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos;
}

// The formula check looks at the raw text, and the quoting check at the finished field, so the
// added apostrophe ends up inside the quotes: =a"b becomes "'=a""b".
void AppendCsvText(std::string_view text, std::string& out) {
    std::string field;
    if (LooksLikeFormula(text)) {
        field += '\'';
    }
    AppendVisible(field, text);
    // Line breaks need no test here, because AppendVisible has already turned control characters
    // into \x escapes; just the comma and the quote can still break a field.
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

// One row of a delimited format. `text` appends a text field in the format's form.
template <typename AppendTextField>
void AppendRow(const OutputLayout& layout, const JudgeRecord& record,
               std::optional<std::size_t> place, char separator, std::string_view lineEnd,
               AppendTextField appendText, std::string& out) {
    // The place is not in the column table, so it is written separately; this condition must match
    // the one in AppendHeaderRow or the rows shift against their header.
    if (layout.ranked) {
        AppendPlaceText(place, out);
        out += separator;
    }
    bool firstColumn = true;
    for (const RecordColumn& column : RecordColumns()) {
        if (!firstColumn) {
            out += separator;
        }
        firstColumn = false;
        const FieldValue value = column.value(record);
        // A missing value matches neither branch and leaves the field empty between its
        // separators. Numbers skip the text function because digits need no escaping.
        if (const auto* text = std::get_if<std::string_view>(&value)) {
            appendText(*text, out);
        } else if (const auto* number = std::get_if<std::uint64_t>(&value)) {
            out += std::to_string(*number);
        }
    }
    out += lineEnd;
}

void AppendHeaderRow(const OutputLayout& layout, char separator, std::string_view lineEnd,
                     std::string& out) {
    if (layout.ranked) {
        out += kPlaceColumn;
        out += separator;
    }
    bool firstColumn = true;
    for (const RecordColumn& column : RecordColumns()) {
        if (!firstColumn) {
            out += separator;
        }
        firstColumn = false;
        out += column.name;
    }
    out += lineEnd;
}

void AppendJson(const OutputLayout& layout, const JudgeRecord& record,
                std::optional<std::size_t> place, std::string& out) {
    // ordered_json keeps the documented key order instead of sorting the keys.
    nlohmann::ordered_json object;
    if (layout.ranked) {
        // An unplaced record in a ranked table gets an explicit null, so the key is present in
        // each object.
        object[std::string(kPlaceColumn)] =
            place ? nlohmann::ordered_json(*place) : nlohmann::ordered_json();
    }
    for (const RecordColumn& column : RecordColumns()) {
        const FieldValue value = column.value(record);
        // Indexing inserts the key with a null value, which is what a missing field keeps. The
        // reference must be used before the next key is added, since ordered_json stores its
        // entries in a vector that may move.
        nlohmann::ordered_json& field = object[std::string(column.name)];
        if (const auto* text = std::get_if<std::string_view>(&value)) {
            field = *text;
        } else if (const auto* number = std::get_if<std::uint64_t>(&value)) {
            field = *number;
        }
    }
    // The texts come from the code page and are valid UTF-8; replacing is only a safety net
    // so that output can never throw half-way through a batch.
    out += object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    out += '\n';
}

// Spreadsheet programs commonly use this mark to recognise a CSV file as UTF-8 rather than a local
// code page.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// The match is exact, including case; an unknown name gives nothing and leaves the error message
// to the caller.
std::optional<OutputFormat> ParseOutputFormat(std::string_view name) {
    for (const NamedOutputFormat& named : kOutputFormats) {
        if (named.name == name) {
            return named.format;
        }
    }
    return std::nullopt;
}

std::string OutputFormatChoices() {
    std::string choices;
    for (std::size_t i = 0; i < kOutputFormats.size(); ++i) {
        if (i > 0) {
            // The last name is joined with "or" and the others with commas: three names a, b and c
            // give "a, b or c", two give "a or b", and a single one stands alone.
            choices += i + 1 == kOutputFormats.size() ? " or " : ", ";
        }
        choices += kOutputFormats[i].name;
    }
    return choices;
}

// Call this once, before the first record: the CSV byte order mark counts as a mark just at the
// very start of the output.
void AppendHeader(const OutputLayout& layout, std::string& out) {
    switch (layout.format) {
        case OutputFormat::csv:
            out += kUtf8ByteOrderMark;
            AppendHeaderRow(layout, ',', "\r\n", out);
            return;
        case OutputFormat::tsv:
            AppendHeaderRow(layout, '\t', "\n", out);
            return;
        case OutputFormat::html:
            AppendPageHead(layout, out);
            return;
        case OutputFormat::markdown:
            AppendMarkdownHeader(layout, out);
            return;
        case OutputFormat::text:
        case OutputFormat::json:
            return;
    }
}

// Of all the formats, text alone uses `first`; the others end each row themselves or leave it to
// their own functions.
void AppendRecord(const OutputLayout& layout, const JudgeRecord& record,
                  std::optional<std::size_t> place, bool first, std::string& out) {
    switch (layout.format) {
        case OutputFormat::text:
            AppendText(layout, record, place, first, out);
            return;
        case OutputFormat::csv:
            AppendRow(layout, record, place, ',', "\r\n", AppendCsvText, out);
            return;
        case OutputFormat::tsv:
            AppendRow(
                layout, record, place, '\t', "\n",
                [](std::string_view text, std::string& row) {
                    // Backslashes are doubled here, so an escape can be told from the same
                    // characters in a path: a real tab becomes \x09, while a typed \x09 becomes
                    // \\x09. No raw tab or line feed is left to split a row.
                    AppendVisible(row, text, Escaping::reversible);
                },
                out);
            return;
        case OutputFormat::json:
            AppendJson(layout, record, place, out);
            return;
        case OutputFormat::html:
            AppendPageRow(layout, record, place, out);
            return;
        case OutputFormat::markdown:
            AppendMarkdownRow(layout, record, place, out);
            return;
    }
}

// HTML has a page to close; the other formats are complete after their last record, even when a
// batch stops early.
void AppendFooter(const OutputLayout& layout, std::string& out) {
    if (layout.format == OutputFormat::html) {
        AppendPageEnd(out);
    }
}

}  // namespace zelvan
