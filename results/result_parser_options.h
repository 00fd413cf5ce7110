#pragma once

#include <cstdint>

namespace zelvan {

// Switches of the result text parser. The system is built with `kSystemParserOptions`; the
// other values exist so that every branch they switch off stays exact and tested.
struct ResultParserOptions {
    // An "x" or "X" after a digit or separator counts as the digit 9.
    bool xCountsAsNine = false;
    // Only blanks may stand around the digits, and a count must be followed by blanks only.
    bool strict = true;
    // The smallest time that survives a parse; smaller times lose their time fields.
    std::uint32_t minimumHundredths = 0;
    std::uint32_t minimumSeconds = 0;
    // Parse only the first word; when false, parse what follows the first ">".
    bool firstWordOnly = true;
    // A "." followed by six or more characters restarts the digit collection.
    bool restartAtDot = false;
};

inline constexpr ResultParserOptions kSystemParserOptions{};

}  // namespace zelvan
