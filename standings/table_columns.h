#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "standings/judge_record.h"
#include "standings/output_layout.h"
#include "standings/player_standings.h"

namespace zelvan {

// One row of the output: a record, and its place when the layout is ranked; by player, the
// player's row, whose best run is the record.
struct TableRow {
    const JudgeRecord* record = nullptr;
    std::optional<std::size_t> place;
    const PlayerStanding* player = nullptr;
};

// A player's row as a table row.
TableRow PlayerRow(const PlayerStanding& standing);

// A field of a row: missing, a text (kept by the row, or made for the field), or a whole
// number.
using FieldValue = std::variant<std::monostate, std::string_view, std::string, std::uint64_t>;

// The field's text, when it is one.
std::optional<std::string_view> TextOf(const FieldValue& value);

// One column of the tabular formats (csv, tsv, json, markdown), and what the text format and
// the page show beside the window's texts.
struct TableColumn {
    std::string_view name;
    FieldValue (*value)(const TableRow& row) = nullptr;
    // Whole numbers, which a format that can aligns to the right.
    bool number = false;
};

// The columns of a layout's table in their order: "place" first when ranked, "player" and
// "runs" by player, then the record's, "sha256" when asked for, "same_as" by player.
class TableColumns {
  public:
    explicit TableColumns(const OutputLayout& layout);

    const TableColumn* begin() const { return columns_.data(); }
    const TableColumn* end() const { return columns_.data() + count_; }

  private:
    static constexpr std::size_t kMostColumns = 12;
    std::array<TableColumn, kMostColumns> columns_{};
    std::size_t count_ = 0;
};

// How a line-per-row format frames its fields: `start`, the fields with `between` them, `end`.
struct LineMarks {
    std::string_view start;
    std::string_view between;
    std::string_view end;
};

// The header line: each column's name.
void AppendHeaderLine(const OutputLayout& layout, const LineMarks& marks, std::string& out);

// A row's line: a text field as `appendText` writes it in the format's form, a whole number in
// decimal digits, a missing value as nothing.
void AppendFieldLine(const OutputLayout& layout, const TableRow& row, const LineMarks& marks,
                     void (*appendText)(std::string& out, std::string_view text), std::string& out);

}  // namespace zelvan
