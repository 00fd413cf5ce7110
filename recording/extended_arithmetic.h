#pragma once

#include <cstdint>

namespace zelvan::extended {

// The steps that the rules compute in IEEE 754 double-extended precision (64-bit significand,
// round to nearest, ties to even), done with exact integer arithmetic so that every platform
// gives the same results, including those whose long double is not the 80-bit format.

// Hundredths of a second of a finish time `time` >= 0 in recording units:
// trunc((time * 62500) * K) with K the double nearest 1/273, each product rounded to 64 bits.
// A total beyond the signed 64-bit range (or from an infinite time) gives 0; otherwise the low
// 32 bits of the truncated total are kept, so totals beyond 2^31 - 1 wrap and may turn
// negative.
std::int32_t HundredthsFromTime(double time);

// One factor update of the points score: ((b * K98) * factor) with K98 = 1.0 / 98.0 as a
// double, b * K98 exact, the second product rounded to 64 bits and then to a double.
double ScaleFactor(std::uint32_t b, double factor);

// trunc(factor * factor) with the square rounded to 64 bits, capped at `cap`. An infinite or
// huge square gives `cap`.
std::uint32_t TruncatedSquare(double factor, std::uint32_t cap);

}  // namespace zelvan::extended
