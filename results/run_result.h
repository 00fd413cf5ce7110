#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "results/result_parser_options.h"

namespace zelvan {

// The result of one run: a finish time, or the apple count of a run that did not finish, or
// neither (the empty result). A value has a time when any of the three time fields is non-zero;
// `apples` only counts for a value without a time.
struct RunResult {
    std::uint32_t hundredths = 0;
    std::uint32_t seconds = 0;
    std::uint32_t minutes = 0;
    std::uint32_t apples = 0;

    bool hasTime() const { return minutes != 0 || seconds != 0 || hundredths != 0; }
    bool isEmpty() const { return !hasTime() && apples == 0; }

    // True when `a` ranks strictly before (is better than) `b`. Deliberately not a strict weak
    // ordering: the empty result is unordered against every time while times are ordered among
    // themselves. Use it for single comparisons only, never for sorting.
    static bool lessThan(const RunResult& a, const RunResult& b);

    // Parses `text` into `value`, which the caller has emptied. Returns !value.isEmpty().
    static bool parse(RunResult& value, std::string_view text, bool firstWordOnly,
                      bool appendFollowingWords,
                      const ResultParserOptions& options = kSystemParserOptions);

    // A new value parsed from `text` with `options.firstWordOnly`; empty when the text holds no
    // result.
    static RunResult fromText(std::string_view text,
                              const ResultParserOptions& options = kSystemParserOptions);

    // The 8-bit display text, right-aligned in 12 characters where it fits.
    std::string toText() const;

    // Decimal digits of `n`, no sign, no leading zeros; "0" for zero.
    static std::string numberText(std::uint32_t n);

    friend bool operator==(const RunResult&, const RunResult&) = default;
};

}  // namespace zelvan
