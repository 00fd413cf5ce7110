// Checks the double-extended arithmetic against its definitions in exact binary arithmetic, on
// every platform: where long double is not the 80-bit format (aarch64, Windows' compilers with
// 64-bit long double), this is the only reference the arithmetic has.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "recording/extended_arithmetic.h"
#include "tests/support/exact_binary.h"
#include "tests/support/exact_points.h"

namespace zelvan::extended {
namespace {

using testing::BigUnsigned;
using testing::ExactBinary;
using testing::ExactOf;
using testing::ExactScale;
using testing::ExactSquare;
using testing::NearestDouble;
using testing::RoundToBits;

constexpr int kExtendedBits = 64;
constexpr std::uint32_t kCap = 150;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The constants of the rules, from their definitions rather than from the compiler.
const double kInverse273 = NearestDouble(1, 273);
const double kInverse98 = NearestDouble(1, 98);

const BigUnsigned k2To63 = BigUnsigned(1) << 63;

// trunc((time * 62500) * K273), each product rounded to 64 bits; beyond the signed 64-bit
// range 0, otherwise the low 32 bits of the two's complement total.
std::int32_t ExactHundredths(double time) {
    if (!std::isfinite(time)) {
        return 0;
    }
    const ExactBinary scaled =
        RoundToBits(ExactOf(time) * ExactBinary{BigUnsigned(62500)}, kExtendedBits);
    const ExactBinary total = RoundToBits(scaled * ExactOf(kInverse273), kExtendedBits);
    const BigUnsigned whole = testing::IntegerPart(total);
    if (whole >= k2To63) {
        return 0;
    }
    const std::uint64_t bits = total.negative ? 0 - whole.low64() : whole.low64();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
}

bool SameDouble(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

// Drawn from the raw bits of a seeded engine, whose output the standard fixes, so that every
// platform checks the same inputs.
class ExactCheck : public ::testing::Test {
  protected:
    double anyBits() { return std::bit_cast<double>(rng_()); }
    // A non-negative finite double with an exponent field in [low, high].
    double withExponent(std::uint64_t low, std::uint64_t high) {
        const std::uint64_t exponent = low + rng_() % (high - low + 1);
        return std::bit_cast<double>((exponent << 52) | (rng_() & ((std::uint64_t{1} << 52) - 1)));
    }

    void checkTime(double time) {
        const std::int32_t expected = ExactHundredths(time);
        const std::int32_t actual = HundredthsFromTime(time);
        if (expected != actual) {
            ADD_FAILURE() << std::hexfloat << time << ": expected " << expected << " got "
                          << actual;
            ++failures_;
        }
    }
    void checkScale(std::uint32_t b, double factor) {
        const double expected = ExactScale(b, factor);
        const double actual = ScaleFactor(b, factor);
        if (!SameDouble(expected, actual)) {
            ADD_FAILURE() << b << " x " << std::hexfloat << factor << ": expected " << expected
                          << " got " << actual;
            ++failures_;
        }
        if (!std::isnan(factor) && ExactSquare(factor, kCap) != TruncatedSquare(factor, kCap)) {
            ADD_FAILURE() << "square of " << std::hexfloat << factor << ": expected "
                          << ExactSquare(factor, kCap) << " got " << TruncatedSquare(factor, kCap);
            ++failures_;
        }
    }
    // Stops a broken build from printing thousands of failures.
    bool tooMany() const { return failures_ > 20; }

    std::mt19937_64 rng_{0x5EED2024u};
    int failures_ = 0;
};

// The compiler's quotients, as the arithmetic writes its constants, must be these doubles too.
TEST_F(ExactCheck, TheConstantsAreTheDoublesNearestTheirFractions) {
    constexpr double kCompiled98 = 1.0 / 98.0;
    constexpr double kCompiled273 = 1.0 / 273.0;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(kInverse98),
              std::bit_cast<std::uint64_t>(std::ldexp(5882252574524729.0, -59)));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(kInverse98), std::bit_cast<std::uint64_t>(kCompiled98));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(kInverse273),
              std::bit_cast<std::uint64_t>(kCompiled273));
}

TEST_F(ExactCheck, FinishTimesOnAndAroundWholeHundredths) {
    // A whole hundredth h lies at h * 273 / 62500 units; the doubles nearest it and their
    // neighbours are where the two roundings decide the total.
    for (int i = 0; i < 20000 && !tooMany(); ++i) {
        const std::uint64_t hundredths = rng_() % 2000000;
        double below = NearestDouble(hundredths * 273, 62500);
        double above = below;
        checkTime(below);
        for (int step = 0; step < 2; ++step) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, kInf);
            checkTime(below);
            checkTime(above);
        }
    }
}

TEST_F(ExactCheck, FinishTimesOfEveryMagnitude) {
    // 2^63 hundredths, where the total leaves the integer range: 2^63 * 273 / 62500 units,
    // which is 2^61 * 273 / 5^8.
    double below = std::ldexp(NearestDouble(273, 390625), 61);
    double above = below;
    for (int step = 0; step < 500; ++step) {
        checkTime(below);
        checkTime(above);
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, kInf);
    }
    for (int i = 0; i < 10000 && !tooMany(); ++i) {
        checkTime(anyBits());                           // negatives, NaNs, infinities too
        checkTime(withExponent(0, 0));                  // subnormal
        checkTime(withExponent(1023 - 10, 1023 + 12));  // recordings' own range
        checkTime(withExponent(1023 + 31, 1023 + 56));  // totals that wrap
    }
}

TEST_F(ExactCheck, FactorsOverLongRunsOfFirstBytes) {
    // Runs biased down drive the factor through the subnormals to zero, runs biased up to
    // infinity; each starts from 10 like a score.
    for (int run = 0; run < 12 && !tooMany(); ++run) {
        double factor = 10.0;
        for (int block = 0; block < 4000 && !tooMany(); ++block) {
            const std::uint32_t low = run % 3 == 1 ? 96 : 91;
            const std::uint32_t high = run % 3 == 0 ? 98 : 99;
            const auto b = static_cast<std::uint32_t>(low + rng_() % (high - low + 1));
            checkScale(b, factor);
            factor = ScaleFactor(b, factor);
            if (factor == 0.0 || std::isinf(factor)) {
                break;
            }
        }
    }
}

TEST_F(ExactCheck, FactorsOfEveryMagnitude) {
    for (int i = 0; i < 10000 && !tooMany(); ++i) {
        const auto b = static_cast<std::uint32_t>(rng_() % 256);
        checkScale(b, anyBits());
        checkScale(b, withExponent(0, 2));                 // around the subnormals
        checkScale(b, withExponent(2045, 2046));           // around overflow
        checkScale(b, withExponent(1023 - 4, 1023 + 36));  // squares across the cap and 2^63
    }
}

}  // namespace
}  // namespace zelvan::extended
