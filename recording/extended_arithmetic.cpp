#include "recording/extended_arithmetic.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "recording/uint128.h"

namespace zelvan::extended {
namespace {

// Implementation notes.
//
// A finite non-zero magnitude is held as sig * 2^exp with the top bit of the 64-bit `sig` set,
// which is exactly the significand of the 80-bit format. A product of two such numbers is
// formed in full (128 bits) and rounded once to 64 bits, to nearest, ties to even.
//
// The 80-bit exponent range (normal numbers down to 2^-16382, up to 2^16384) is far wider than
// anything these rules produce from doubles: the smallest operand is 2^-1074 and the largest
// is below 2^1024, so every product here lies between 2^-2148 (square of the smallest double)
// and 2^2048. No product can therefore overflow or become subnormal in the 80-bit format, and
// the exponent is just an int. The static_asserts below keep that argument honest.
struct Extended {
    std::uint64_t sig = 0;
    int exp = 0;
};

constexpr int kDoubleMinExponent = -1074;     // exponent of the smallest subnormal double
constexpr int kDoubleMaxExponent = 1024;      // every finite double lies below 2^1024
constexpr int kExtendedMinExponent = -16382;  // smallest normal 80-bit number is 2^-16382
constexpr int kExtendedMaxExponent = 16384;   // every finite 80-bit number lies below this
static_assert(2 * kDoubleMinExponent - 20 > kExtendedMinExponent,
              "products of doubles and small constants never go subnormal in 80-bit format");
static_assert(2 * kDoubleMaxExponent + 20 < kExtendedMaxExponent,
              "products of doubles and small constants never overflow the 80-bit format");

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kDoubleSignBit = kTopBit;
constexpr std::uint64_t kDoubleInfinityBits = std::uint64_t{0x7FF} << 52;

enum class Kind { Zero, Finite, Infinite, NotANumber };

struct Classified {
    Kind kind;
    bool negative;
    Extended magnitude;  // valid for Kind::Finite only
};

constexpr Extended Normalized(std::uint64_t value, int exp) {
    const int shift = std::countl_zero(value);
    return Extended{value << shift, exp - shift};
}

constexpr Classified Classify(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits & kDoubleSignBit) != 0;
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & kDoubleFractionMask;
    if (biased == 0x7FF) {
        return {fraction == 0 ? Kind::Infinite : Kind::NotANumber, negative, {}};
    }
    if (biased == 0) {
        if (fraction == 0) {
            return {Kind::Zero, negative, {}};
        }
        return {Kind::Finite, negative, Normalized(fraction, kDoubleMinExponent)};
    }
    return {Kind::Finite, negative, Normalized(fraction | (std::uint64_t{1} << 52), biased - 1075)};
}

// a * b rounded to a 64-bit significand, to nearest, ties to even.
constexpr Extended MultiplyRounded(Extended a, Extended b) {
    const UInt128 product = Multiply64x64(a.sig, b.sig);  // between 2^126 and 2^128
    // Without a branch on the top bit: which way it goes is data, not a pattern a branch
    // predictor could learn, and the points reader runs this once per block.
    const auto below = static_cast<int>(1 - (product.high >> 63));  // 1 when bit 127 is clear
    std::uint64_t sig =
        (product.high << below) | ((product.low >> 63) & static_cast<std::uint64_t>(below));
    const std::uint64_t rest = product.low << below;
    int exp = a.exp + b.exp + 64 - below;
    sig += static_cast<std::uint64_t>((rest > kTopBit) | ((rest == kTopBit) & ((sig & 1) != 0)));
    if (sig == 0) {  // carried out of the top: the value is now a power of two
        sig = kTopBit;
        ++exp;
    }
    return Extended{sig, exp};
}

// The 80-bit value rounded to double precision, to nearest, ties to even, with gradual
// underflow into the subnormals and overflow to infinity. Together with MultiplyRounded this
// is the double rounding that a store of an 80-bit result into a double performs.
double RoundToDouble(Extended value, bool negative) {
    const std::uint64_t sign = negative ? kDoubleSignBit : 0;
    const int lead = value.exp + 63;  // the value lies in [2^lead, 2^(lead+1))
    if (lead >= kDoubleMaxExponent) {
        return std::bit_cast<double>(sign | kDoubleInfinityBits);
    }
    // Weight of the last bit the double keeps: 53 significant bits, but never finer than the
    // smallest subnormal.
    int quantum = std::max(lead - 52, kDoubleMinExponent);
    const int shift = quantum - value.exp;  // at least 11
    std::uint64_t kept = 0;
    bool roundUp = false;
    if (shift < 64) {
        kept = value.sig >> shift;
        const std::uint64_t rest = value.sig & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        roundUp = (rest > half) | ((rest == half) & ((kept & 1) != 0));
    } else if (shift == 64) {
        // Between half a quantum and a whole one; an exact half goes to the even zero.
        roundUp = value.sig > kTopBit;
    }
    kept += roundUp ? 1 : 0;
    if (kept == 0) {
        return std::bit_cast<double>(sign);
    }
    if (kept == (std::uint64_t{1} << 53)) {
        kept >>= 1;
        ++quantum;
    }
    if (kept < (std::uint64_t{1} << 52)) {  // subnormal: quantum is the smallest one
        return std::bit_cast<double>(sign | kept);
    }
    const int biased = quantum + 1075;
    if (biased >= 0x7FF) {
        return std::bit_cast<double>(sign | kDoubleInfinityBits);
    }
    return std::bit_cast<double>(sign | (static_cast<std::uint64_t>(biased) << 52) |
                                 (kept & kDoubleFractionMask));
}

// The magnitude's integer part when it lies below 2^63; nothing when it does not.
bool TruncateBelow2To63(Extended value, std::uint64_t& integer) {
    if (value.exp >= 0) {  // sig >= 2^63, so the value is at least 2^63
        return false;
    }
    const int shift = -value.exp;
    integer = shift >= 64 ? 0 : value.sig >> shift;
    return true;
}

// The double nearest 1/273, used at that precision even though the products are wider: the
// rules depend on this constant, not on 1/273 itself.
constexpr double kInverse273 = 1.0 / 273.0;
// 1/98 as a double, exactly 5882252574524729 * 2^-59. Its product with any first byte of a
// block needs at most 61 bits, so that product is exact in the 80-bit format.
constexpr double kInverse98 = 1.0 / 98.0;
constexpr std::uint64_t kUnitsToHundredths = 62500;

// b * K98 for every byte, worked out once: the points reader scales by one of them per block.
struct ScaleTable {
    std::array<Extended, 256> scale{};
    constexpr ScaleTable() {
        for (std::uint32_t b = 1; b < 256; ++b) {
            scale[b] = MultiplyRounded(Normalized(b, 0), Classify(kInverse98).magnitude);
        }
    }
};
constexpr ScaleTable kScales;

// b * K98 rounded like every 80-bit product, which leaves it exact for b < 2^11.
Extended ScaleOf(std::uint32_t b) {
    if (b < kScales.scale.size()) {
        return kScales.scale[b];
    }
    return MultiplyRounded(Normalized(b, 0), Classify(kInverse98).magnitude);
}

}  // namespace

// Conversion of an 80-bit value to a 64-bit integer on hardware that has the format yields
// the "indefinite" integer 0x8000000000000000 when the value is infinite, NaN or beyond the
// signed 64-bit range; its low 32 bits are zero, which is why such a total comes out as 0.
// Every other total keeps its low 32 bits, so totals beyond the int32 range wrap, possibly to a
// negative number. Negative times follow the same rules mirrored; they never reach this
// conversion in the readers, which only convert a finish time >= 0.
std::int32_t HundredthsFromTime(double time) {
    const Classified t = Classify(time);
    if (t.kind != Kind::Finite) {
        return 0;
    }
    const Extended scaled = MultiplyRounded(t.magnitude, Normalized(kUnitsToHundredths, 0));
    const Extended total = MultiplyRounded(scaled, Classify(kInverse273).magnitude);
    std::uint64_t magnitude = 0;
    if (!TruncateBelow2To63(total, magnitude)) {
        return 0;
    }
    const std::uint64_t bits = t.negative ? (0 - magnitude) : magnitude;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
}

double ScaleFactor(std::uint32_t b, double factor) {
    const Classified f = Classify(factor);
    if (f.kind == Kind::NotANumber) {
        return factor;
    }
    if (b == 0) {
        if (f.kind == Kind::Infinite) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        return f.negative ? -0.0 : 0.0;
    }
    if (f.kind != Kind::Finite) {  // zero and infinity keep their value and sign
        return factor;
    }
    return RoundToDouble(MultiplyRounded(ScaleOf(b), f.magnitude), f.negative);
}

// A NaN factor, which the points rules cannot produce, gives 0.
std::uint32_t TruncatedSquare(double factor, std::uint32_t cap) {
    const Classified f = Classify(factor);
    switch (f.kind) {
        case Kind::NotANumber:
        case Kind::Zero:
            return 0;
        case Kind::Infinite:
            return cap;
        case Kind::Finite:
            break;
    }
    std::uint64_t square = 0;
    if (!TruncateBelow2To63(MultiplyRounded(f.magnitude, f.magnitude), square) || square > cap) {
        return cap;
    }
    return static_cast<std::uint32_t>(square);
}

}  // namespace zelvan::extended
