#include "recording/extended_arithmetic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace zelvan::extended {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMinSubnormal = std::numeric_limits<double>::denorm_min();
constexpr double kMax = std::numeric_limits<double>::max();

// Doubles compared bit for bit, so that -0.0 and 0.0 and the last bit all matter.
::testing::AssertionResult SameBits(double expected, double actual) {
    if (std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "expected " << std::hexfloat << expected << " got " << actual << std::defaultfloat;
}

TEST(HundredthsFromTime, WholeHundredthsNeedTheExtendedProductsAndTheRoundedConstant) {
    const struct {
        double time;
        std::int32_t total;
    } cases[] = {
        {3.0, 686},
        {4.368, 1000},
        {6.77, 1549},
        {6.552, 1499},     // double-precision
                           // products give 1500
        {4.708704, 1077},  // dividing by 273 gives 1078
        {8.736, 2000},
        {26.208, 5999},  // double-precision products give 6000
        {27.0, 6181},
        {2620.8, 600000},
        {1.0, 228},
        {0.0, 0},
        {-0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(HundredthsFromTime(c.time), c.total);
    }
}

TEST(HundredthsFromTime, TotalsOutsideTheIntegerRangeGiveZeroOrWrap) {
    // 2^63 hundredths is reached at 2^63 * 273 / 62500 units, about 4.03e16.
    const double limit = 0x1p63 * 273.0 / 62500.0;
    const struct {
        double time;
        std::int32_t total;
    } cases[] = {
        {kInf, 0},
        {kMax, 0},
        {1e17, 0},
        {std::nextafter(limit, kInf) * 2, 0},
        {kMinSubnormal, 0},
        {0x1p-1022, 0},
        // 2^32 * 273 / 62500 units: exactly 2^32 hundredths, whose low 32 bits are zero...
        {0x1p32 * 273.0 / 62500.0 + 0.5 * 273.0 / 62500.0, 0},
        // ...and 2^31 hundredths wrap to the most negative total.
        {0x1p31 * 273.0 / 62500.0 + 0.5 * 273.0 / 62500.0, std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(HundredthsFromTime(c.time), c.total);
    }
}

TEST(HundredthsFromTime, NotANumberGivesZero) {
    EXPECT_EQ(HundredthsFromTime(std::numeric_limits<double>::quiet_NaN()), 0);
}

// Factors after each counting first byte, from a start of 10; the expected factors are the
// shortest decimal texts that identify the doubles.
TEST(ScaleFactor, ChainsOfFirstBytesGiveTheExactFactorsAndScores) {
    const struct {
        std::vector<std::uint32_t> bytes;
        double factor;
        std::uint32_t score;
    } cases[] = {
        {{}, 10.0, 100},
        {{98}, 10.0, 100},
        {{98, 98, 98, 98, 98, 98, 98, 98}, 10.0, 100},
        {{99}, 10.10204081632653, 102},
        {{97}, 9.897959183673468, 97},
        {{95}, 9.693877551020407, 93},
        {{93}, 9.489795918367346, 90},
        {{91}, 9.285714285714285, 86},
        {{99, 99}, 10.205122865472719, 104},
        {{99, 95}, 9.792794668887963, 95},
        {{99, 95, 91}, 9.093309335395965, 82},
        {{99, 95, 91, 98}, 9.093309335395965, 82},
        {std::vector<std::uint32_t>(19, 99), 12.127555176286666, 147},
        {std::vector<std::uint32_t>(20, 99), 12.251305739309998, 150},
        {std::vector<std::uint32_t>(21, 99), 12.376319063180508, 150},
        {std::vector<std::uint32_t>(31, 91), 1.005251698304378, 1},
        {std::vector<std::uint32_t>(32, 91), 0.933448005568351, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bytes.size() << " bytes, factor " << c.factor);
        double factor = 10.0;
        for (const std::uint32_t b : c.bytes) {
            factor = ScaleFactor(b, factor);
        }
        EXPECT_TRUE(SameBits(c.factor, factor));
        EXPECT_EQ(TruncatedSquare(factor, 150), c.score);
    }
}

TEST(ScaleFactor, ByteNinetyEightLeavesTenUnchangedWhereDoubleProductsWouldNot) {
    EXPECT_TRUE(SameBits(10.0, ScaleFactor(98, 10.0)));
    volatile double scale = 98.0 * (1.0 / 98.0);  // rounded to double first: the trap
    EXPECT_TRUE(SameBits(9.999999999999998, scale * 10.0));
}

// Rounding to 64 bits first and then to 53 differs here from one rounding of the exact
// product to a double, in the normal range and into the subnormals.
TEST(ScaleFactor, RoundsTwiceLikeAnExtendedProductStoredAsDouble) {
    const struct {
        std::uint32_t b;
        double factor;
        double twice;  // the rule
        double once;   // a single rounding, which is wrong
    } cases[] = {
        {98, 0x1.64212d11c592fp+3, 0x1.64212d11c592ep+3, 0x1.64212d11c592fp+3},
        {98, 0x1.64554ea4ea8bp+3, 0x1.64554ea4ea8bp+3, 0x1.64554ea4ea8afp+3},
        {93, 0x1.f1f90cb48ccdcp+3, 0x1.d890ea190d74ep+3, 0x1.d890ea190d74dp+3},
        {97, 0x1.8c6dc7788735bp+3, 0x1.886235c30daaap+3, 0x1.886235c30daabp+3},
        {99, 0x0.d0a2a25e6953ap-1022, 0x0.d2c3a4068ef9p-1022, 0x0.d2c3a4068ef91p-1022},
        {97, 0x0.6e2ddbc4206d2p-1022, 0x0.6d0e0b2800bfap-1022, 0x0.6d0e0b2800bf9p-1022},
        {98, 0x1.642e35a793698p-1022, 0x1.642e35a793698p-1022, 0x1.642e35a793697p-1022},
        {96, 0x0.e5fbf177f266ep-1022, 0x0.e14a64b4315f8p-1022, 0x0.e14a64b4315f9p-1022},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.b << " " << std::hexfloat << c.factor);
        EXPECT_TRUE(SameBits(c.twice, ScaleFactor(c.b, c.factor)));
        EXPECT_FALSE(SameBits(c.once, ScaleFactor(c.b, c.factor)));
    }
}

TEST(ScaleFactor, EdgesOfTheDoubleRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::uint32_t b;
        double factor;
        double expected;
    } cases[] = {
        {99, 0.0, 0.0},
        {99, -0.0, -0.0},
        {99, kInf, kInf},
        {91, kInf, kInf},
        {0, 5.0, 0.0},
        {0, -5.0, -0.0},
        {99, kMax, kInf},  // overflow rounds to infinity
        {98, kMax, std::nextafter(kMax, 0.0)},
        {91, kMinSubnormal, kMinSubnormal},  // 0.93 of the smallest step rounds up
        {49, kMinSubnormal, 0.0},            // just under half a step rounds to zero
        {98, 2 * kMinSubnormal, 2 * kMinSubnormal},
        {98, -10.0, -10.0},
        {200, 98.0, std::nextafter(200.0, 0.0)},  // any byte scales; only callers pick
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.b << " " << std::hexfloat << c.factor);
        EXPECT_TRUE(SameBits(c.expected, ScaleFactor(c.b, c.factor)));
    }
    EXPECT_TRUE(std::isnan(ScaleFactor(0, kInf)));
    EXPECT_TRUE(std::isnan(ScaleFactor(95, nan)));
}

// The points reader stops reading once the factor is at most 49 smallest subnormals: from
// there no first byte can raise it again, not even 99, the largest scaling.
TEST(ScaleFactor, TheSmallestSubnormalsCannotGrowAgain) {
    const double stuck = 49 * kMinSubnormal;
    EXPECT_TRUE(SameBits(stuck, ScaleFactor(99, stuck)));
    EXPECT_GT(ScaleFactor(99, 50 * kMinSubnormal), 50 * kMinSubnormal);
    for (std::uint32_t b = 91; b <= 99; ++b) {
        SCOPED_TRACE(b);
        EXPECT_LE(ScaleFactor(b, stuck), stuck);
        EXPECT_TRUE(SameBits(kMinSubnormal, ScaleFactor(b, kMinSubnormal)));  // never zero
    }
}

TEST(TruncatedSquare, TruncatesTheExtendedSquareAndCaps) {
    const struct {
        double factor;
        std::uint32_t cap;
        std::uint32_t expected;
    } cases[] = {
        {10.0, 150, 100},
        {12.251305739309998, 150, 150},  // 150.09 truncated
        {12.376319063180508, 150, 150},  // 153.17 capped
        {12.376319063180508, 1000, 153},
        {0.933448005568351, 150, 0},
        {0.0, 150, 0},
        {-3.0, 150, 9},
        {kMinSubnormal, 150, 0},
        {kInf, 150, 150},
        {-kInf, 150, 150},
        {kMax, 150, 150},
        {0x1p31, 150, 150},  // 2^62 still fits the integer range
        {0x1p32, 150, 150},  // 2^64 does not
        {0x1p31, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {std::numeric_limits<double>::quiet_NaN(), 150, 0},
        // The exact squares lie just below the integer; rounded to 64 bits they reach it.
        {0x1.3e486bad962a4p+7, 0xFFFFFFFFu, 25326},
        {0x1.4148f08919129p+7, 0xFFFFFFFFu, 25806},
        {0x1.d235d323f42e5p+7, 0xFFFFFFFFu, 54338},
        {0x1.046fa901f8799p+8, 0xFFFFFFFFu, 67827},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << c.factor << " cap " << c.cap);
        EXPECT_EQ(TruncatedSquare(c.factor, c.cap), c.expected);
    }
}

}  // namespace
}  // namespace zelvan::extended
