#include "recording/event_search.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ZELVAN_EVENT_SCAN_SSE2 1
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZELVAN_EVENT_SCAN_AVX2 1
#endif

namespace zelvan::recording {
namespace {

GroupsFound SearchGroupsPortable(const std::byte* bytes, std::size_t groups, TimeMatch last) {
    GroupsFound found;
    for (std::size_t group = 0; group < groups; ++group) {
        unsigned typeZero = 0;
        unsigned matching = 0;
        for (std::size_t i = 0; i < kGroupEvents; ++i) {
            const std::byte* event = bytes + (group * kGroupEvents + i) * kEventSize;
            typeZero += TypeAt(event) == 0 ? 1u : 0u;
            matching +=
                last.matches(LoadLittleEndian<std::uint64_t>(event + kEventTimeOffset)) ? 1u : 0u;
        }
        found.typeZeroCount += typeZero;
        found.lastWithTypeZero = typeZero != 0 ? group + 1 : found.lastWithTypeZero;
        found.lastWithOtherTime = matching != kGroupEvents ? group + 1 : found.lastWithOtherTime;
    }
    return found;
}

#if defined(ZELVAN_EVENT_SCAN_SSE2)
static_assert(std::endian::native == std::endian::little && kEventTimeOffset == 0 &&
                  kEventTypeOffset == 12,
              "an event is its time's two 32-bit lanes, its detail, then its type");

// The vector searches see an event as four 32-bit lanes: the time's low and high halves, the
// detail and the type. One comparison of all four with [time bits, anything, 0] marks matching
// halves and a type of 0 alike, and a count of marks per lane tells both things about a group
// at once: it holds a time that does not match when a time lane gained less than one mark per
// event, and an event of type 0 when the type lane gained any. Nothing branches on an event and
// nothing looks at one alone, so what the events hold cannot change the cost.
//
// The halves of the pattern and of the mask that one event is compared with: the time, then
// the detail (anything) and the type (0).
struct EventPattern {
    long long time;
    long long detailAndType;
};

EventPattern PatternOf(TimeMatch last) {
    return {static_cast<long long>(last.bits), 0};
}

EventPattern MaskOf(TimeMatch last) {
    return {static_cast<long long>(last.mask), static_cast<long long>(0xFFFFFFFF00000000u)};
}

template <bool kDropSign>
GroupsFound SearchGroupsSse2(const std::byte* bytes, std::size_t groups, TimeMatch last) {
    const EventPattern eventMask = MaskOf(last);
    const EventPattern eventPattern = PatternOf(last);
    const __m128i mask = _mm_set_epi64x(eventMask.detailAndType, eventMask.time);
    const __m128i pattern = _mm_set_epi64x(eventPattern.detailAndType, eventPattern.time);
    // What the lanes gain in a group of matching times only and no event of type 0.
    const __m128i unchanged = _mm_setr_epi32(kGroupEvents, kGroupEvents, 0, 0);
    __m128i count = _mm_setzero_si128();
    __m128i lastFound = _mm_setzero_si128();
    __m128i group = _mm_setzero_si128();
    for (std::size_t g = 0; g < groups; ++g) {
        const std::byte* events = bytes + g * kGroupEvents * kEventSize;
        group = _mm_add_epi32(group, _mm_set1_epi32(1));
        __m128i marks[kGroupEvents];
        for (std::size_t i = 0; i < kGroupEvents; ++i) {
            __m128i event =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(events + i * kEventSize));
            if constexpr (kDropSign) {
                event = _mm_and_si128(event, mask);
            }
            marks[i] = _mm_cmpeq_epi32(event, pattern);
        }
        // Summed as a tree rather than a chain, so that the additions run side by side.
        for (std::size_t width = kGroupEvents / 2; width != 0; width /= 2) {
            for (std::size_t i = 0; i < width; ++i) {
                marks[i] = _mm_add_epi32(marks[i], marks[i + width]);
            }
        }
        const __m128i gained = _mm_sub_epi32(_mm_setzero_si128(), marks[0]);  // marks are -1
        count = _mm_add_epi32(count, gained);
        const __m128i same = _mm_cmpeq_epi32(gained, unchanged);
        lastFound = _mm_or_si128(_mm_and_si128(same, lastFound), _mm_andnot_si128(same, group));
    }
    alignas(16) std::uint32_t counts[4];
    alignas(16) std::uint32_t lasts[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(counts), count);
    _mm_store_si128(reinterpret_cast<__m128i*>(lasts), lastFound);
    return {counts[3], lasts[3], std::max(lasts[0], lasts[1])};
}
#endif

#if defined(ZELVAN_EVENT_SCAN_AVX2)
#define ZELVAN_AVX2 __attribute__((target("avx2")))

// Two events per register, one in each 128-bit half, as in the SSE2 search.
template <bool kDropSign>
ZELVAN_AVX2 GroupsFound SearchGroupsAvx2(const std::byte* bytes, std::size_t groups,
                                         TimeMatch last) {
    const EventPattern eventMask = MaskOf(last);
    const EventPattern eventPattern = PatternOf(last);
    const __m256i mask = _mm256_set_epi64x(eventMask.detailAndType, eventMask.time,
                                           eventMask.detailAndType, eventMask.time);
    const __m256i pattern = _mm256_set_epi64x(eventPattern.detailAndType, eventPattern.time,
                                              eventPattern.detailAndType, eventPattern.time);
    constexpr int kPerHalf = kGroupEvents / 2;
    const __m256i unchanged = _mm256_setr_epi32(kPerHalf, kPerHalf, 0, 0, kPerHalf, kPerHalf, 0, 0);
    __m256i count = _mm256_setzero_si256();
    __m256i lastFound = _mm256_setzero_si256();
    __m256i group = _mm256_setzero_si256();
    for (std::size_t g = 0; g < groups; ++g) {
        const std::byte* events = bytes + g * kGroupEvents * kEventSize;
        group = _mm256_add_epi32(group, _mm256_set1_epi32(1));
        __m256i marks[kGroupEvents / 2];
        for (std::size_t i = 0; i < kGroupEvents / 2; ++i) {
            __m256i pair =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(events + 2 * i * kEventSize));
            if constexpr (kDropSign) {
                pair = _mm256_and_si256(pair, mask);
            }
            marks[i] = _mm256_cmpeq_epi32(pair, pattern);
        }
        for (std::size_t width = kGroupEvents / 4; width != 0; width /= 2) {
            for (std::size_t i = 0; i < width; ++i) {
                marks[i] = _mm256_add_epi32(marks[i], marks[i + width]);
            }
        }
        const __m256i gained = _mm256_sub_epi32(_mm256_setzero_si256(), marks[0]);
        count = _mm256_add_epi32(count, gained);
        const __m256i same = _mm256_cmpeq_epi32(gained, unchanged);
        // The group number only grows, so the largest is the last.
        lastFound = _mm256_max_epu32(lastFound, _mm256_andnot_si256(same, group));
    }
    alignas(32) std::uint32_t counts[8];
    alignas(32) std::uint32_t lasts[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(counts), count);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lasts), lastFound);
    return {std::int64_t{counts[3]} + counts[7], std::max(lasts[3], lasts[7]),
            std::max({lasts[0], lasts[1], lasts[4], lasts[5]})};
}
#endif

// The time comparison with a zero needs one more instruction per event, so it gets a loop of
// its own rather than a branch per event.
template <GroupsFound (*kSearch)(const std::byte*, std::size_t, TimeMatch),
          GroupsFound (*kSearchDroppingSign)(const std::byte*, std::size_t, TimeMatch)>
GroupsFound SearchEither(const std::byte* bytes, std::size_t groups, TimeMatch last) {
    return last.dropsSign() ? kSearchDroppingSign(bytes, groups, last)
                            : kSearch(bytes, groups, last);
}

}  // namespace

namespace {

constexpr ScanInstructions kFastestFirst[] = {ScanInstructions::kAvx2, ScanInstructions::kSse2,
                                              ScanInstructions::kPortable};

// Whether this build has `instructions` and this processor runs them.
bool Runs(ScanInstructions instructions) {
    switch (instructions) {
#if defined(ZELVAN_EVENT_SCAN_AVX2)
        case ScanInstructions::kAvx2:
            return __builtin_cpu_supports("avx2");
#endif
#if defined(ZELVAN_EVENT_SCAN_SSE2)
        case ScanInstructions::kSse2:
#endif
        case ScanInstructions::kPortable:
            return true;
        default:
            return false;
    }
}

// Asked once per scan, so without a list to allocate.
ScanInstructions Fastest() {
    for (const ScanInstructions instructions : kFastestFirst) {
        if (Runs(instructions)) {
            return instructions;
        }
    }
    return ScanInstructions::kPortable;
}

}  // namespace

std::vector<ScanInstructions> AvailableScanInstructions() {
    std::vector<ScanInstructions> available;
    for (const ScanInstructions instructions : kFastestFirst) {
        if (Runs(instructions)) {
            available.push_back(instructions);
        }
    }
    return available;
}

GroupSearch SearchFor(ScanInstructions instructions) {
    switch (instructions) {
#if defined(ZELVAN_EVENT_SCAN_AVX2)
        case ScanInstructions::kAvx2:
            return SearchEither<SearchGroupsAvx2<false>, SearchGroupsAvx2<true>>;
#endif
#if defined(ZELVAN_EVENT_SCAN_SSE2)
        case ScanInstructions::kSse2:
            return SearchEither<SearchGroupsSse2<false>, SearchGroupsSse2<true>>;
#endif
        case ScanInstructions::kPortable:
            return SearchGroupsPortable;
        default:
            return SearchFor(Fastest());
    }
}

}  // namespace zelvan::recording
