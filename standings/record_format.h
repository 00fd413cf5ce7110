#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "standings/judge_record.h"
#include "standings/output_layout.h"
#include "standings/table_columns.h"

namespace zelvan {

// Every format is written in three parts, each by the format's writer (standings/formats/),
// whose members are named alike: what comes before the first row (the byte order mark, the
// header row, the page's head), one row at a time, and what comes after the last (the end of
// the page).

void AppendHeader(const OutputLayout& layout, std::string& out);

// `first` tells whether no row was appended before this one.
void AppendRow(const OutputLayout& layout, const TableRow& row, bool first, std::string& out);

// One recording's row; `place` is read only when the layout is ranked.
void AppendRecord(const OutputLayout& layout, const JudgeRecord& record,
                  std::optional<std::size_t> place, bool first, std::string& out);

void AppendFooter(const OutputLayout& layout, std::string& out);

}  // namespace zelvan
