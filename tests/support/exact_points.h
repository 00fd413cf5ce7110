#pragma once

#include <cstdint>

namespace zelvan::testing {

// The points score's two steps from their definitions, in exact binary arithmetic: what the
// shipped double-extended arithmetic is checked against on every platform.

// ((b * K98) * factor), both products rounded to 64 bits, the result rounded to a double; the
// zeros, infinities and NaNs as IEEE multiplication treats them.
double ExactScale(std::uint32_t b, double factor);

// trunc(factor * factor) with the square rounded to 64 bits, capped at `cap`.
std::uint32_t ExactSquare(double factor, std::uint32_t cap);

}  // namespace zelvan::testing
