#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zelvan {

// Every format carries the same record. Names and paths are escaped as visible_text.h says, then
// by the format's own rules where it has them; json escapes by its own rules alone.
// text:     per recording its path, then the Level, Time and Points lines as the window shows
//           them; a blank line between recordings. LF line ends. Ranked, the path line starts
//           with "#" and the place, or "#-" without one, and a blank.
// csv:      RFC 4180: a UTF-8 byte order mark (so that a spreadsheet opened by a double click
//           reads UTF-8, not the system's code page), a header row, one row per recording, CRLF
//           line ends as the RFC has them. A field is quoted only when it holds a comma or a
//           quotation mark. For spreadsheets: escapes are not reversible, and a text field that
//           starts with =, +, - or @ gets a leading apostrophe so that it is never run as a
//           formula.
// tsv:      a header row, then one row per recording, tab-separated, LF line ends; the
//           reversible escapes, so no field holds a tab or a line end.
// json:     JSON Lines, one object per recording and line (LF), so that a batch streams and a
//           partial output stays readable.
// html:     one page to publish, for people: the window's texts in a table (html_format.h).
// markdown: a pipe table with the csv's columns, for forums and chats (markdown_format.h).
enum class OutputFormat { text, csv, tsv, json, html, markdown };

struct NamedOutputFormat {
    std::string_view name;
    OutputFormat format;
};

// Every format by the name that --format takes, in the order the help lists them.
inline constexpr std::array<NamedOutputFormat, 6> kOutputFormats{{
    {"text", OutputFormat::text},
    {"csv", OutputFormat::csv},
    {"tsv", OutputFormat::tsv},
    {"json", OutputFormat::json},
    {"html", OutputFormat::html},
    {"markdown", OutputFormat::markdown},
}};

std::optional<OutputFormat> ParseOutputFormat(std::string_view name);

// The names as a person reads a choice: "text, csv, ... or markdown".
std::string OutputFormatChoices();

inline constexpr std::string_view kDefaultTitle = "Standings";

struct OutputLayout {
    OutputFormat format = OutputFormat::text;
    // Adds the place: a first column "place", or the prefix of the text format's path line.
    bool ranked = false;
    // The page's title and heading (html only).
    std::string title = std::string(kDefaultTitle);
};

}  // namespace zelvan
