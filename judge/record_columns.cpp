/*
 * Holds the one table that maps a record to its named fields, so that the formats looping over it
 * agree on names and order. Each entry pairs a name with a captureless function that yields a
 * text, a number or nothing.
 */
#include "judge/record_columns.h"

#include <array>
#include <optional>

namespace zelvan {
namespace {

template <typename T>
FieldValue NumberOrMissing(const std::optional<T>& number) {
    if (!number) {
        // Empty braces give the monostate alternative, which keeps a missing number apart from a
        // real 0.
        return {};
    }
    return std::uint64_t{*number};
}

// A refused path has no level and no result at all, which is not the same as an empty one.
constexpr std::array<RecordColumn, 7> kColumns{{
    {"path", [](const JudgeRecord& r) -> FieldValue { return std::string_view(r.path); }},
    {"level",
     [](const JudgeRecord& r) -> FieldValue {
         if (r.verdict == Verdict::refused) {
             return {};
         }
         return std::string_view(r.level);
     }},
    {"result",
     [](const JudgeRecord& r) -> FieldValue {
         if (r.verdict == Verdict::refused) {
             return {};
         }
         return ResultWithoutPadding(r);
     }},
    {"hundredths", [](const JudgeRecord& r) { return NumberOrMissing(r.hundredths); }, true},
    {"apples", [](const JudgeRecord& r) { return NumberOrMissing(r.apples); }, true},
    {"points", [](const JudgeRecord& r) { return NumberOrMissing(r.points); }, true},
    {"verdict", [](const JudgeRecord& r) -> FieldValue { return VerdictWord(r.verdict); }},
}};

}  // namespace

// The span refers to a constant array with static lifetime, so callers may keep it. The order of
// the entries is the order of the output, for header and rows alike.
std::span<const RecordColumn> RecordColumns() {
    return kColumns;
}

}  // namespace zelvan
