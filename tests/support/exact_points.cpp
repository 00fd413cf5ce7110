/*
 * Works out two products in exact arithmetic, rounding to 64 significant bits after each
 * multiplication. Both functions settle NaN, infinity and zero first, because ExactOf takes finite
 * values only.
 */
#include "tests/support/exact_points.h"

#include <cmath>
#include <limits>

#include "tests/support/exact_binary.h"

namespace zelvan::testing {
namespace {

constexpr int kExtendedBits = 64;

}  // namespace

double ExactScale(std::uint32_t b, double factor) {
    if (std::isnan(factor) || (b == 0 && std::isinf(factor))) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Zero times infinity has already returned, so the factor is finite when b is 0; the zero
    // takes its sign, and -2.0 gives -0.0.
    if (b == 0 || factor == 0.0 || std::isinf(factor)) {
        return b == 0 ? std::copysign(0.0, factor) : factor;
    }
    // The constant from its definition rather than from the compiler.
    static const double kInverse98 = NearestDouble(1, 98);
    const ExactBinary scale =
        RoundToBits(ExactBinary{BigUnsigned(b)} * ExactOf(kInverse98), kExtendedBits);
    return RoundToDouble(RoundToBits(scale * ExactOf(factor), kExtendedBits));
}

std::uint32_t ExactSquare(double factor, std::uint32_t cap) {
    if (std::isnan(factor) || factor == 0.0) {
        return 0;
    }
    if (std::isinf(factor)) {
        return cap;
    }
    const BigUnsigned whole =
        IntegerPart(RoundToBits(ExactOf(factor) * ExactOf(factor), kExtendedBits));
    // Compared at full size, because low64 would cut off the top of a large square.
    return whole > BigUnsigned(cap) ? cap : static_cast<std::uint32_t>(whole.low64());
}

}  // namespace zelvan::testing
