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
//           with "#" and the place, or "#-" without one, and a blank. By player, the first line
//           names the player and the runs before the best run's path, and a line "Same
//           recording:" follows the Points line where the player has such pairs.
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
    // The title of a page (html only): its title and heading; one that holds nothing but
    // blanks gives kDefaultTitle, since a page without a title names nothing to a reader.
    std::string title = std::string(kDefaultTitle);
    // With `ranked`: a row per player (see PlayerStandings), with the columns "player" and
    // "runs" after the place and "same_as" after the record's; the text and the page show the
    // same.
    bool byPlayer = false;
    // Adds the column "sha256" after the verdict: the recording's SHA-256 in hex.
    bool sha256 = false;
    // What a page holds after the standings, already HTML: the inbox's runs set apart (html
    // only).
    std::string htmlAfterTable{};
};

// The page's title as written: the layout's, or the default for one that shows nothing.
std::string_view PageTitle(const OutputLayout& layout);

}  // namespace zelvan
