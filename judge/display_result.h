#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "results/run_result.h"

namespace zelvan {

// The run result behind a display text, read back from the Time line so that the numbers
// written beside it come from the very value the analysis judged.
//
// Exact: the text is taken apart by the display grammar (a time as M:SS,HH or H:MM:SS,HH, a
// count as "1 apple" or "N apples", twelve blanks for the empty result) and the value found is
// accepted only when its own display text is the given text, byte for byte. The display text
// is one-to-one over values that do not carry apples beside a time (each field is written in
// full; seconds and hundredths below ten get one "0", larger ones none; the hours form is used
// exactly from sixty minutes on), and the analysis never makes such a value, so the value
// accepted is the one that was shown. Nothing (nullopt) for any other text.
std::optional<RunResult> ResultFromDisplayText(std::string_view text);

// The time of a result in hundredths of a second; nothing unless it has a time.
std::optional<std::uint64_t> TotalHundredths(const RunResult& result);

// The apple count of a result that has no time; nothing when it has a time or is empty.
std::optional<std::uint32_t> AppleCount(const RunResult& result);

}  // namespace zelvan
