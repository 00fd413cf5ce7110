#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zelvan {

struct NumberReading {
    std::uint32_t value = 0;
    // Position in the source of the first character after the number's last digit.
    std::size_t end = 0;
};

// Reads an unsigned 32-bit number from the start of `source`: blanks are skipped, one "+" or
// "-" may follow, then one or more digits. Empty when there is no digit or the digits do not
// fit in 32 bits. A "-" gives the negation modulo 2^32, so "-1" reads as 4294967295.
std::optional<NumberReading> ReadUnsignedNumber(std::string_view source);

}  // namespace zelvan
