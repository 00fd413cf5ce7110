#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "judge/judge_record.h"

namespace zelvan {

// A field of a record: missing, a text, or a whole number.
using FieldValue = std::variant<std::monostate, std::string_view, std::uint64_t>;

// One column of the tabular formats (csv, tsv, json, markdown).
struct RecordColumn {
    std::string_view name;
    FieldValue (*value)(const JudgeRecord& record);
    // Whole numbers, which a format that can aligns to the right.
    bool number = false;
};

// The columns after the place, in their order.
std::span<const RecordColumn> RecordColumns();

// The first column of a ranked table: missing for a record without a place.
inline constexpr std::string_view kPlaceColumn = "place";

}  // namespace zelvan
