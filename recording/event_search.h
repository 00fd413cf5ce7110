#pragma once

// The search of whole groups of events that the event scan hands its buffers to, one version
// per choice of instructions. Only the event scan uses it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "recording/event_scan.h"
#include "recording/recording_layout.h"

namespace zelvan::recording {

// Events looked at together, with no branch on what they hold.
inline constexpr std::size_t kGroupEvents = 16;

template <typename Unsigned>
Unsigned LoadLittleEndian(const std::byte* at) {
    Unsigned value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, at, sizeof value);
    } else {
        for (std::size_t i = 0; i < sizeof value; ++i) {
            value |= static_cast<Unsigned>(std::to_integer<Unsigned>(at[i]) << (8 * i));
        }
    }
    return value;
}

inline double TimeAt(const std::byte* event) {
    return std::bit_cast<double>(LoadLittleEndian<std::uint64_t>(event + kEventTimeOffset));
}

inline std::uint32_t TypeAt(const std::byte* event) {
    return LoadLittleEndian<std::uint32_t>(event + kEventTypeOffset);
}

// Equality with one time as equality of bits: a time equals it when its bits, masked, are
// `bits`. +0 and -0 differ only in the sign bit, which the mask drops when that time is a zero.
// A NaN is the one exception, left to the caller: bits can match it, though nothing equals it.
struct TimeMatch {
    std::uint64_t mask;
    std::uint64_t bits;

    static TimeMatch For(double time) {
        if (time == 0.0) {
            return {~kSignBit, 0};
        }
        return {~std::uint64_t{0}, std::bit_cast<std::uint64_t>(time)};
    }
    bool dropsSign() const { return mask != ~std::uint64_t{0}; }
    bool matches(std::uint64_t timeBits) const { return (timeBits & mask) == bits; }

    static constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
};

// What a search of whole groups of events finds, their times matched against the last one.
struct GroupsFound {
    std::int64_t typeZeroCount = 0;
    // 1 + the index of the last group that holds an event of type 0, or 0 for none.
    std::size_t lastWithTypeZero = 0;
    // 1 + the index of the last group that holds a time the last one does not match, or 0.
    std::size_t lastWithOtherTime = 0;
};

// The vector searches count in 32-bit lanes, which this many groups cannot overflow: a caller
// hands over no more at a time.
inline constexpr std::size_t kGroupsPerSearch = std::size_t{1} << 24;

// Searches the `groups` whole groups of events at `bytes`. Every version gives the same result;
// they differ in how many events one instruction handles.
using GroupSearch = GroupsFound (*)(const std::byte* bytes, std::size_t groups, TimeMatch last);

// The version for `instructions`; kFastest picks the first of AvailableScanInstructions().
GroupSearch SearchFor(ScanInstructions instructions);

}  // namespace zelvan::recording
