/*
 * Tests the portable 64 by 64 bit product in two ways. Compile-time assertions compare it with
 * constants worked out by hand, which holds even where Multiply64x64 offers no independent result,
 * and a run-time test compares both functions on edge values and random ones.
 */
#include "recording/uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace zelvan::extended {
namespace {

constexpr std::uint64_t kMax = ~std::uint64_t{0};

// The hand-written product is the one used where no 128-bit integer exists; these hold on
// every compiler.
static_assert(Multiply64x64Portable(kMax, kMax).high == kMax - 1);
// (2^64 - 1)^2 is 2^128 - 2^65 + 1, so the high word is 2^64 - 2 and the low word 1.
static_assert(Multiply64x64Portable(kMax, kMax).low == 1);
static_assert(Multiply64x64Portable(std::uint64_t{1} << 32, std::uint64_t{1} << 32).high == 1);
static_assert(Multiply64x64Portable(std::uint64_t{1} << 32, std::uint64_t{1} << 32).low == 0);
static_assert(Multiply64x64Portable(0xFFFFFFFFu, 0xFFFFFFFFu).low == 0xFFFFFFFE00000001u);

TEST(UInt128Test, PortableProductMatchesTheMachineProduct) {
    std::mt19937_64 random(128);
    // Halves at their extremes, where carries between the partial products happen.
    const std::uint64_t edges[] = {0,    1,        0xFFFFFFFFu,         std::uint64_t{1} << 32,
                                   kMax, kMax - 1, 0x8000000000000000u, 0xFFFFFFFF00000000u};
    for (const std::uint64_t a : edges) {
        for (const std::uint64_t b : edges) {
            const UInt128 portable = Multiply64x64Portable(a, b);
            const UInt128 fast = Multiply64x64(a, b);
            ASSERT_EQ(portable.high, fast.high) << a << " * " << b;
            ASSERT_EQ(portable.low, fast.low) << a << " * " << b;
        }
    }
    // The shift of 0 to 63 bits varies the operands' widths; unshifted draws would nearly all be
    // close to 64 bits long. The fixed seed makes a failure repeatable.
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t a = random() >> (random() % 64);
        const std::uint64_t b = random() >> (random() % 64);
        const UInt128 portable = Multiply64x64Portable(a, b);
        const UInt128 fast = Multiply64x64(a, b);
        ASSERT_EQ(portable.high, fast.high) << a << " * " << b;
        ASSERT_EQ(portable.low, fast.low) << a << " * " << b;
    }
}

}  // namespace
}  // namespace zelvan::extended
