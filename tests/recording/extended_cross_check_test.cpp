// Compares the integer double-extended arithmetic with the hardware's 80-bit long double on
// seeded random inputs. Runs only where long double is that format (x86 with the x87 unit).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "recording/extended_arithmetic.h"

namespace zelvan::extended {
namespace {

constexpr bool kLongDoubleIsExtended = std::numeric_limits<long double>::digits == 64;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::uint32_t kCap = 150;

constexpr double kInverse273 = 1.0 / 273.0;
constexpr double kInverse98 = 1.0 / 98.0;

// x87 code may keep the value of a double expression in an 80-bit register, wider than any
// double: the tests' own expressions (h * 273.0 / 62500.0) would then feed the hardware another
// number than the arithmetic under test receives as its double argument. A trip through memory
// makes every input the double itself.
double AsDouble(double value) {
    volatile double stored = value;
    return stored;
}

// The hardware versions. Every intermediate goes through a volatile so that the compiler can
// neither fold constants at another precision nor fuse the products.
std::int32_t HardwareHundredths(double time) {
    volatile long double scaled = static_cast<long double>(time) * 62500.0L;
    volatile long double total = scaled * static_cast<long double>(AsDouble(kInverse273));
    const long double value = total;
    if (!(std::fabs(value) < 0x1p63L)) {  // the conversion would give the indefinite integer
        return 0;
    }
    const auto whole = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole & 0xFFFFFFFFu));
}

double HardwareScale(std::uint32_t b, double factor) {
    volatile long double scale =
        static_cast<long double>(b) * static_cast<long double>(AsDouble(kInverse98));
    volatile long double product = scale * static_cast<long double>(factor);
    volatile double stored = static_cast<double>(product);
    return stored;
}

std::uint32_t HardwareSquare(double factor) {
    volatile long double square =
        static_cast<long double>(factor) * static_cast<long double>(factor);
    const long double value = square;
    if (!(value < 0x1p63L)) {
        return kCap;
    }
    const auto whole = static_cast<std::uint64_t>(value);
    return whole > kCap ? kCap : static_cast<std::uint32_t>(whole);
}

bool SameDouble(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

double RandomBits(std::mt19937_64& rng) {
    return std::bit_cast<double>(rng());
}

// A non-negative finite double with an exponent field drawn from [low, high].
double RandomWithExponent(std::mt19937_64& rng, std::uint64_t low, std::uint64_t high) {
    std::uniform_int_distribution<std::uint64_t> exponent(low, high);
    return std::bit_cast<double>((exponent(rng) << 52) | (rng() & ((std::uint64_t{1} << 52) - 1)));
}

class CrossCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        if constexpr (!kLongDoubleIsExtended) {
            GTEST_SKIP() << "long double is not the 80-bit format here";
        }
    }
    void checkTime(double given) {
        const double time = AsDouble(given);
        const std::int32_t expected = HardwareHundredths(time);
        const std::int32_t actual = HundredthsFromTime(time);
        if (expected != actual) {
            ADD_FAILURE() << std::hexfloat << time << ": expected " << expected << " got "
                          << actual;
            ++failures_;
        }
        ++checked_;
    }
    void checkScale(std::uint32_t b, double given) {
        const double factor = AsDouble(given);
        const double expected = HardwareScale(b, factor);
        const double actual = ScaleFactor(b, factor);
        if (!SameDouble(expected, actual)) {
            ADD_FAILURE() << b << " x " << std::hexfloat << factor << ": expected " << expected
                          << " got " << actual;
            ++failures_;
        }
        checkSquare(factor);
        ++checked_;
    }
    void checkSquare(double given) {
        const double factor = AsDouble(given);
        if (std::isnan(factor)) {
            return;
        }
        const std::uint32_t expected = HardwareSquare(factor);
        const std::uint32_t actual = TruncatedSquare(factor, kCap);
        if (expected != actual) {
            ADD_FAILURE() << "square of " << std::hexfloat << factor << ": expected " << expected
                          << " got " << actual;
            ++failures_;
        }
    }
    // Stops a broken build from printing a million failures.
    bool tooMany() const { return failures_ > 20; }

    std::mt19937_64 rng_{0x5EED2023u};
    int failures_ = 0;
    long checked_ = 0;
};

TEST_F(CrossCheck, FinishTimesInRealisticRanges) {
    std::uniform_real_distribution<double> units(0.0, 2000.0);
    std::uniform_int_distribution<std::int64_t> hundredths(0, 2000 * 62500 / 273);
    for (int i = 0; i < 100000 && !tooMany(); ++i) {
        checkTime(units(rng_));
        // On and around whole hundredths, where the extended products decide the total.
        const double onHundredth = static_cast<double>(hundredths(rng_)) * 273.0 / 62500.0;
        double below = onHundredth;
        double above = onHundredth;
        checkTime(onHundredth);
        for (int step = 0; step < 3; ++step) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, kInf);
            checkTime(below);
            checkTime(above);
        }
    }
}

TEST_F(CrossCheck, FinishTimesAtTheExtremes) {
    // 2^63 hundredths, where the total leaves the integer range.
    const double limit = 0x1p63 * 273.0 / 62500.0;
    std::uniform_real_distribution<double> nearLimit(-1e-6, 1e-6);
    for (int i = 0; i < 50000 && !tooMany(); ++i) {
        checkTime(RandomBits(rng_));                      // everything, negatives and NaNs too
        checkTime(RandomWithExponent(rng_, 0, 0));        // subnormal
        checkTime(RandomWithExponent(rng_, 1075, 2046));  // huge
        checkTime(RandomWithExponent(rng_, 1023 + 31, 1023 + 56));  // totals that wrap
        checkTime(limit * (1.0 + nearLimit(rng_)));
    }
    double below = limit;
    double above = limit;
    for (int step = 0; step < 2000; ++step) {
        checkTime(below);
        checkTime(above);
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, kInf);
    }
    checkTime(kInf);
    checkTime(std::numeric_limits<double>::max());
    checkTime(std::numeric_limits<double>::denorm_min());
}

TEST_F(CrossCheck, FactorsOverLongRunsOfFirstBytes) {
    // Runs biased down drive the factor through the subnormals to zero, runs biased up drive
    // it to infinity; neutral runs wander. Each run starts from 10 like a score.
    std::uniform_int_distribution<std::uint32_t> any(91, 99);
    std::uniform_int_distribution<std::uint32_t> low(91, 98);
    std::uniform_int_distribution<std::uint32_t> high(97, 99);
    for (int run = 0; run < 30 && !tooMany(); ++run) {
        double factor = 10.0;
        for (int block = 0; block < 12000 && !tooMany(); ++block) {
            const int mood = run % 3;
            const std::uint32_t b = mood == 0 ? low(rng_) : mood == 1 ? high(rng_) : any(rng_);
            checkScale(b, factor);
            factor = ScaleFactor(b, factor);
            if (factor == 0.0 || std::isinf(factor)) {
                break;
            }
        }
    }
    EXPECT_GT(checked_, 100000);
}

TEST_F(CrossCheck, FactorsOfEveryMagnitude) {
    std::uniform_int_distribution<std::uint32_t> firstByte(0, 255);
    for (int i = 0; i < 60000 && !tooMany(); ++i) {
        checkScale(firstByte(rng_), RandomBits(rng_));
        checkScale(firstByte(rng_), RandomWithExponent(rng_, 0, 2));        // around the subnormals
        checkScale(firstByte(rng_), RandomWithExponent(rng_, 2045, 2046));  // around overflow
    }
    for (std::uint32_t b = 0; b < 256; ++b) {
        for (const double factor : {0.0, -0.0, kInf, std::numeric_limits<double>::denorm_min(),
                                    std::numeric_limits<double>::max(), 10.0, 1.0}) {
            checkScale(b, factor);
        }
    }
}

}  // namespace
}  // namespace zelvan::extended
