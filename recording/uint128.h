#pragma once

#include <cstdint>

namespace zelvan::extended {

// An unsigned 128-bit integer built from two 64-bit halves, with only what the exact
// double-extended arithmetic needs. Written out by hand because no standard 128-bit type exists
// on every compiler the core must build with.
struct UInt128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

// The full product of two 64-bit numbers from 32-bit halves, so that no partial product
// overflows. Always compiled, so that it is tested where the faster form below is used.
constexpr UInt128 Multiply64x64Portable(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kLowHalf = 0xFFFFFFFFu;
    const std::uint64_t a0 = a & kLowHalf;
    const std::uint64_t a1 = a >> 32;
    const std::uint64_t b0 = b & kLowHalf;
    const std::uint64_t b1 = b >> 32;

    const std::uint64_t p00 = a0 * b0;
    const std::uint64_t p01 = a0 * b1;
    const std::uint64_t p10 = a1 * b0;
    const std::uint64_t p11 = a1 * b1;

    // Sum of the three terms that land on bits 32..95; each is below 2^32, so no overflow.
    const std::uint64_t middle = (p00 >> 32) + (p01 & kLowHalf) + (p10 & kLowHalf);
    return UInt128{p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
                   (middle << 32) | (p00 & kLowHalf)};
}

// The same product. Where the compiler has a 128-bit integer this is one machine
// multiplication, which matters to the points score's chain of dependent products.
constexpr UInt128 Multiply64x64(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    __extension__ using Wide = unsigned __int128;  // __extension__: not ISO C++, and known so
    const Wide product = static_cast<Wide>(a) * b;
    return UInt128{static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    return Multiply64x64Portable(a, b);
#endif
}

}  // namespace zelvan::extended
