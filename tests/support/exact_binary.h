#pragma once

#include <compare>
#include <cstdint>
#include <vector>

namespace zelvan::testing {

// Exact binary arithmetic for checking floating-point rules against their definitions: whole
// numbers of any size, and values n * 2^exp built on them. Slow and plain on purpose: nothing
// here shares a line with the arithmetic under test.

class BigUnsigned {
  public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);

    BigUnsigned operator+(const BigUnsigned& other) const;
    BigUnsigned operator*(const BigUnsigned& other) const;
    BigUnsigned operator<<(int count) const;
    BigUnsigned operator>>(int count) const;  // rounds down
    // The quotient by a small divisor, rounded down, and whether anything remained.
    BigUnsigned dividedBy(std::uint32_t divisor, bool& remainder) const;

    bool isZero() const { return words_.empty(); }
    int bitLength() const;
    bool bit(int index) const;          // false beyond the number
    bool anyBitBelow(int index) const;  // any of bits 0 .. index - 1 set
    std::uint64_t low64() const;
    std::strong_ordering operator<=>(const BigUnsigned& other) const;
    bool operator==(const BigUnsigned& other) const = default;

  private:
    void trim();
    std::vector<std::uint32_t> words_;  // little-endian, no zero word on top
};

// The value (-1)^negative * n * 2^exp, held exactly.
struct ExactBinary {
    BigUnsigned n;
    int exp = 0;
    bool negative = false;
};

ExactBinary ExactOf(double finite);
ExactBinary operator*(const ExactBinary& a, const ExactBinary& b);

// Rounded to nearest, ties to even, to `bits` significant bits with an unbounded exponent: the
// 80-bit format's products when `bits` is 64. `sticky` says the value lies a little above the
// one given (an inexact quotient's remainder).
ExactBinary RoundToBits(const ExactBinary& value, int bits, bool sticky = false);

// Rounded to nearest, ties to even, to a double, with gradual underflow and overflow to
// infinity.
double RoundToDouble(const ExactBinary& value, bool sticky = false);

// The double nearest numerator / denominator.
double NearestDouble(std::uint64_t numerator, std::uint32_t denominator);

// The magnitude's integer part (truncation toward zero).
BigUnsigned IntegerPart(const ExactBinary& value);

}  // namespace zelvan::testing
