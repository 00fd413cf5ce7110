/*
 * Looks up each half of a byte in a digit table, the high half first, so the byte 0x3F becomes
 * "3f" and no bytes give an empty text.
 */
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace zelvan::inbox {

// Lower-case hex digits, two per byte.
inline std::string HexText(std::span<const std::byte> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * bytes.size());
    for (const std::byte b : bytes) {
        const auto value = static_cast<unsigned>(b);
        text += kDigits[value >> 4U];
        text += kDigits[value & 0xFU];
    }
    return text;
}

}  // namespace zelvan::inbox
