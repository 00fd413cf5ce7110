/*
 * Does whole-number arithmetic on vectors of 32-bit words and uses it to multiply and round binary
 * values exactly. ExactOf takes a double apart, the product of two ExactBinary values is not
 * rounded, and RoundToBits and RoundToDouble each pick a quantum and leave the rounding to
 * RoundToQuantum. NearestDouble divides first and passes the remainder on as the sticky flag.
 */
#include "tests/support/exact_binary.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace zelvan::testing {

BigUnsigned::BigUnsigned(std::uint64_t value) {
    words_ = {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
    trim();
}

// Zero becomes the empty vector. Comparison looks at lengths first and bitLength reads the top
// word, so both go wrong if a result keeps a zero word on top.
void BigUnsigned::trim() {
    while (!words_.empty() && words_.back() == 0) {
        words_.pop_back();
    }
}

BigUnsigned BigUnsigned::operator+(const BigUnsigned& other) const {
    BigUnsigned sum;
    std::uint64_t carry = 0;
    // A carry left after the top words adds one more word: 0xFFFFFFFF + 1 gives the words 0 and 1.
    for (std::size_t i = 0; i < std::max(words_.size(), other.words_.size()) || carry != 0; ++i) {
        carry += i < words_.size() ? words_[i] : 0;
        carry += i < other.words_.size() ? other.words_[i] : 0;
        sum.words_.push_back(static_cast<std::uint32_t>(carry));
        carry >>= 32;
    }
    sum.trim();
    return sum;
}

BigUnsigned BigUnsigned::operator*(const BigUnsigned& other) const {
    BigUnsigned product;
    product.words_.assign(words_.size() + other.words_.size(), 0);
    for (std::size_t i = 0; i < words_.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < other.words_.size(); ++j) {
            // The sum cannot overflow: (2^32 - 1)^2 plus a carry and a word of at most 2^32 - 1
            // each is exactly 2^64 - 1.
            carry += std::uint64_t{words_[i]} * other.words_[j] + product.words_[i + j];
            product.words_[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        // Plain assignment is enough, since earlier rows end one word lower and have not touched
        // this one.
        product.words_[i + other.words_.size()] = static_cast<std::uint32_t>(carry);
    }
    product.trim();
    return product;
}

BigUnsigned BigUnsigned::operator<<(int count) const {
    BigUnsigned shifted;
    const auto words = static_cast<std::size_t>(count / 32);
    const int bits = count % 32;
    shifted.words_.assign(words + words_.size() + 1, 0);
    for (std::size_t i = 0; i < words_.size(); ++i) {
        const std::uint64_t moved = std::uint64_t{words_[i]} << bits;
        // OR, because this word may already hold the high bits of the word before. A shift by 36
        // moves each word up by one place and 4 bits.
        shifted.words_[words + i] |= static_cast<std::uint32_t>(moved);
        shifted.words_[words + i + 1] |= static_cast<std::uint32_t>(moved >> 32);
    }
    shifted.trim();
    return shifted;
}

BigUnsigned BigUnsigned::operator>>(int count) const {
    BigUnsigned shifted;
    const auto words = static_cast<std::size_t>(count / 32);
    const int bits = count % 32;
    for (std::size_t i = words; i < words_.size(); ++i) {
        const std::uint64_t pair =
            words_[i] | (i + 1 < words_.size() ? std::uint64_t{words_[i + 1]} << 32 : 0);
        shifted.words_.push_back(static_cast<std::uint32_t>(pair >> bits));
    }
    shifted.trim();
    return shifted;
}

BigUnsigned BigUnsigned::dividedBy(std::uint32_t divisor, bool& remainder) const {
    BigUnsigned quotient;
    quotient.words_.assign(words_.size(), 0);
    std::uint64_t rest = 0;
    for (std::size_t i = words_.size(); i-- > 0;) {
        rest = (rest << 32) | words_[i];
        // The divisor must not be zero. The rest carried in is below the divisor, so this digit
        // fits in 32 bits.
        quotient.words_[i] = static_cast<std::uint32_t>(rest / divisor);
        rest %= divisor;
    }
    quotient.trim();
    remainder = rest != 0;
    return quotient;
}

int BigUnsigned::bitLength() const {
    if (words_.empty()) {
        return 0;
    }
    return static_cast<int>(32 * words_.size()) - std::countl_zero(words_.back());
}

bool BigUnsigned::bit(int index) const {
    const auto word = static_cast<std::size_t>(index / 32);
    return index >= 0 && word < words_.size() && ((words_[word] >> (index % 32)) & 1) != 0;
}

bool BigUnsigned::anyBitBelow(int index) const {
    for (std::size_t word = 0; word < words_.size() && 32 * static_cast<int>(word) < index;
         ++word) {
        const int bits = index - 32 * static_cast<int>(word);
        // Shifting a 32-bit one by 32 is undefined, so whole words get their own mask. For index
        // 40, word 0 counts in full and word 1 with mask 0xFF.
        const std::uint32_t mask = bits >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << bits) - 1;
        if ((words_[word] & mask) != 0) {
            return true;
        }
    }
    return false;
}

std::uint64_t BigUnsigned::low64() const {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(words_.size(), 2); ++i) {
        value |= std::uint64_t{words_[i]} << (32 * i);
    }
    return value;
}

std::strong_ordering BigUnsigned::operator<=>(const BigUnsigned& other) const {
    if (words_.size() != other.words_.size()) {
        return words_.size() <=> other.words_.size();
    }
    for (std::size_t i = words_.size(); i-- > 0;) {
        if (words_[i] != other.words_[i]) {
            return words_[i] <=> other.words_[i];
        }
    }
    return std::strong_ordering::equal;
}

// From the bits of the double, so that no floating-point operation of the machine takes part.
ExactBinary ExactOf(double finite) {
    const auto bits = std::bit_cast<std::uint64_t>(finite);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    ExactBinary value;
    value.negative = (bits >> 63) != 0;
    // A subnormal has no implicit leading bit and shares the exponent of biased value 1. For 1.0,
    // biased is 1023, so n is 2^52 and exp is -52.
    value.n = BigUnsigned(biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52));
    value.exp = (biased == 0 ? 1 : biased) - 1075;
    return value;
}

ExactBinary operator*(const ExactBinary& a, const ExactBinary& b) {
    return {a.n * b.n, a.exp + b.exp, a.negative != b.negative};
}

namespace {

// value rounded to a multiple of 2^quantum.
ExactBinary RoundToQuantum(const ExactBinary& value, int quantum, bool sticky) {
    const int drop = quantum - value.exp;
    if (drop <= 0) {
        return value;  // already a multiple; `sticky` lies below half a quantum
    }
    BigUnsigned kept = value.n >> drop;
    const bool half = value.n.bit(drop - 1);
    const bool beyondHalf = value.n.anyBitBelow(drop - 1) || sticky;
    // An exact tie goes to the even neighbour. With two bits dropped, 11 becomes 3 * 4 (above
    // half), 10 becomes 2 * 4 (tie, 2 is even) and 14 becomes 4 * 4 (tie, 3 is odd).
    if (half && (beyondHalf || kept.bit(0))) {
        kept = kept + BigUnsigned(1);
    }
    return {kept, quantum, value.negative};
}

}  // namespace

ExactBinary RoundToBits(const ExactBinary& value, int bits, bool sticky) {
    if (value.n.isZero()) {
        return value;
    }
    // The exponent of the highest set bit; the quantum lies bits - 1 places below it.
    const int lead = value.exp + value.n.bitLength() - 1;
    return RoundToQuantum(value, lead - bits + 1, sticky);
}

double RoundToDouble(const ExactBinary& value, bool sticky) {
    const double sign = value.negative ? -1.0 : 1.0;
    if (value.n.isZero()) {
        return sign * 0.0;
    }
    const int lead = value.exp + value.n.bitLength() - 1;
    // 53 significant bits in the normal range. Below it the quantum stays at 2^-1074, the smallest
    // subnormal, so small values keep fewer bits.
    const ExactBinary rounded = RoundToQuantum(value, std::max(lead - 52, -1074), sticky);
    // Tested after rounding, because a carry can lift a value just below 2^1024 up to it.
    if (rounded.exp + rounded.n.bitLength() > 1024) {
        return sign * std::numeric_limits<double>::infinity();
    }
    // At most 53 bits: the conversion and the scaling by a power of two are both exact.
    return sign * std::ldexp(static_cast<double>(rounded.n.low64()), rounded.exp);
}

double NearestDouble(std::uint64_t numerator, std::uint32_t denominator) {
    // Enough quotient bits that the rounding sees the 53 kept, the half and more.
    constexpr int kExtraBits = 128;
    bool remainder = false;
    const BigUnsigned quotient =
        (BigUnsigned(numerator) << kExtraBits).dividedBy(denominator, remainder);
    // The quotient was rounded down, so a remainder means the true value lies slightly above it;
    // without the flag that could pass for a tie and round to even.
    return RoundToDouble({quotient, -kExtraBits, false}, remainder);
}

BigUnsigned IntegerPart(const ExactBinary& value) {
    return value.exp >= 0 ? value.n << value.exp : value.n >> -value.exp;
}

}  // namespace zelvan::testing
