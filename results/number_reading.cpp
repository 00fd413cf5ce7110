/*
 * A single forward pass skips blanks, takes an optional sign and gathers digits, stopping at the
 * first other character, which the caller can judge through `end`.
 */
#include "results/number_reading.h"

#include <limits>

#include "results/text_chars.h"

namespace zelvan {

std::optional<NumberReading> ReadUnsignedNumber(std::string_view source) {
    std::size_t pos = 0;
    while (pos < source.size() && IsResultBlank(source[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < source.size() && (source[pos] == '+' || source[pos] == '-')) {
        negative = source[pos] == '-';
        ++pos;
    }
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t value = 0;
    const std::size_t firstDigit = pos;
    while (pos < source.size() && IsResultDigit(source[pos])) {
        const auto digit = static_cast<std::uint32_t>(source[pos] - '0');
        // Checked before multiplying, because a wrapped value would look valid: after 429496729 a
        // 5 still fits, giving 4294967295, but a 6 lowers the limit to 429496728 and is rejected.
        if (value > (kMax - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
        ++pos;
    }
    if (pos == firstDigit) {
        return std::nullopt;
    }
    if (negative) {
        value = 0u - value;
    }
    return NumberReading{value, pos};
}

}  // namespace zelvan
