/*
 * Defines the columns of an output table and writes its lines from them. Each column pairs a name
 * with a function that takes its value from a row, and the layout decides which columns take part
 * and in what order. Header and row lines both go through one loop over that list, so names and
 * values cannot fall out of step. Rows and text values mostly point into records and standings
 * owned by the caller, which must outlive them.
 */
#include "standings/table_columns.h"

namespace zelvan {
namespace {

// Zero is a number here, not a missing value. The braces refuse a narrowing conversion, so a
// signed `T` would not compile.
template <typename T>
FieldValue NumberOrMissing(const std::optional<T>& number) {
    if (!number) {
        return {};
    }
    return std::uint64_t{*number};
}

constexpr TableColumn kPlaceColumn{
    "place", [](const TableRow& row) { return NumberOrMissing(row.place); }, true};

// A row of a record alone, in a layout by player, has no player: its fields are missing.
constexpr std::array<TableColumn, 2> kPlayerColumns{{
    {"player",
     [](const TableRow& row) -> FieldValue {
         if (row.player == nullptr) {
             return {};
         }
         return row.player->player;
     }},
    {"runs",
     [](const TableRow& row) -> FieldValue {
         if (row.player == nullptr) {
             return {};
         }
         return std::uint64_t{row.player->runs};
     },
     true},
}};

// A refused path has no level and no result at all, which is not the same as an empty one.
constexpr std::array<TableColumn, 7> kRecordColumns{{
    {"path", [](const TableRow& row) -> FieldValue { return std::string_view(row.record->path); }},
    {"level",
     [](const TableRow& row) -> FieldValue {
         if (row.record->verdict == Verdict::refused) {
             return {};
         }
         // The view borrows the record's own text, so the value must not outlive the record.
         return std::string_view(row.record->level);
     }},
    {"result",
     [](const TableRow& row) -> FieldValue {
         if (row.record->verdict == Verdict::refused) {
             return {};
         }
         return ResultWithoutPadding(*row.record);
     }},
    {"hundredths", [](const TableRow& row) { return NumberOrMissing(row.record->hundredths); },
     true},
    {"apples", [](const TableRow& row) { return NumberOrMissing(row.record->apples); }, true},
    {"points", [](const TableRow& row) { return NumberOrMissing(row.record->points); }, true},
    {"verdict", [](const TableRow& row) -> FieldValue { return VerdictWord(row.record->verdict); }},
}};

constexpr TableColumn kSha256Column{"sha256", [](const TableRow& row) -> FieldValue {
                                        if (!row.record->sha256) {
                                            return {};
                                        }
                                        return DigestHex(*row.record->sha256);
                                    }};

// Every player has the field; it is empty, not missing, when nobody else sent the same bytes.
constexpr TableColumn kSameAsColumn{"same_as", [](const TableRow& row) -> FieldValue {
                                        if (row.player == nullptr) {
                                            return {};
                                        }
                                        return std::string_view(row.player->sameAs);
                                    }};

// The one loop over a line's columns; `field` appends each column's part.
template <typename AppendField>
void AppendLine(const OutputLayout& layout, const LineMarks& marks, std::string& out,
                AppendField field) {
    out += marks.start;
    bool first = true;
    for (const TableColumn& column : TableColumns(layout)) {
        if (!first) {
            out += marks.between;
        }
        // The separator goes before every column but the first: three columns get two. It does not
        // depend on the field's content, so a missing value still holds its position in the line.
        first = false;
        field(column);
    }
    out += marks.end;
}

}  // namespace

// The row keeps the address of `standing`, so a temporary must not be passed if the row is used
// later.
TableRow PlayerRow(const PlayerStanding& standing) {
    return {standing.best, standing.place, &standing};
}

// For a `std::string` the returned view points into `value` itself and dangles once that is gone.
std::optional<std::string_view> TextOf(const FieldValue& value) {
    if (const auto* view = std::get_if<std::string_view>(&value)) {
        return *view;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    return std::nullopt;
}

// With every option on, the columns number 1 + 2 + 7 + 1 + 1 = 12, exactly `kMostColumns`. `add`
// does not check the bound, so a further column needs a larger array.
TableColumns::TableColumns(const OutputLayout& layout) {
    const auto add = [this](const TableColumn& column) { columns_[count_++] = column; };
    // Without ranking, `byPlayer` has no effect.
    const bool byPlayer = layout.ranked && layout.byPlayer;
    if (layout.ranked) {
        add(kPlaceColumn);
    }
    if (byPlayer) {
        for (const TableColumn& column : kPlayerColumns) {
            add(column);
        }
    }
    for (const TableColumn& column : kRecordColumns) {
        add(column);
    }
    if (layout.sha256) {
        add(kSha256Column);
    }
    if (byPlayer) {
        add(kSameAsColumn);
    }
}

void AppendHeaderLine(const OutputLayout& layout, const LineMarks& marks, std::string& out) {
    // Names are appended as they are, without the escaping a row's text gets from `appendText`.
    AppendLine(layout, marks, out, [&](const TableColumn& column) { out += column.name; });
}

void AppendFieldLine(const OutputLayout& layout, const TableRow& row, const LineMarks& marks,
                     void (*appendText)(std::string& out, std::string_view text),
                     std::string& out) {
    AppendLine(layout, marks, out, [&](const TableColumn& column) {
        // Held in a local because `text` below may view a string stored inside it.
        const FieldValue value = column.value(row);
        // An empty text still reaches `appendText`, which may write something for it; a missing
        // value matches neither branch and adds nothing.
        if (const std::optional<std::string_view> text = TextOf(value)) {
            appendText(out, *text);
        } else if (const auto* number = std::get_if<std::uint64_t>(&value)) {
            out += std::to_string(*number);
        }
    });
}

}  // namespace zelvan
