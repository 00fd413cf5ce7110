#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "judge/judge_record.h"

namespace zelvan {

// text: per recording its path, then its three lines as the window shows them; a blank line
//       between recordings. Verbatim, for people.
// tsv:  a header row, then one row per recording: path, level, result, points. The points
//       column holds the score or the verdict word. Tab, line feed, carriage return and
//       backslash inside a field are written as \t, \n, \r and \\.
// json: JSON Lines, one object per recording and line, so that a batch streams and a partial
//       output stays readable: {"path", "level", "result", "points", "verdict"}; level and
//       result are null for a refused path, points is null unless scored.
enum class OutputFormat { text, tsv, json };

std::optional<OutputFormat> ParseOutputFormat(std::string_view name);

// Appends what comes before the first recording (the tsv header row; nothing otherwise).
void AppendHeader(OutputFormat format, std::string& out);

// Appends one recording; `first` tells whether one was appended before it.
void AppendRecord(OutputFormat format, const JudgeRecord& record, bool first, std::string& out);

// The tsv form of one field.
std::string EscapeTsvField(std::string_view field);

}  // namespace zelvan
