#include "recording/event_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <span>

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

constexpr double kNoFinish = -1.0;
// Offsets inside an event of 16 bytes: time (f64), detail (4 bytes), type (u32).
constexpr std::size_t kTimeOffset = 0;
constexpr std::size_t kDetailOffset = 8;
constexpr std::size_t kTypeOffset = 12;
// Events looked at together, with no branch on what they hold.
constexpr std::size_t kGroupEvents = 16;

// The event variables keep their values from one event to the next, and a read that stops
// early changes only the low-order bytes it got. `type` starts with all bits set so that a file
// ending before a whole type was read never counts an event of type 0. The detail is read but
// never looked at, so it is not held.
struct HeldEvent {
    std::uint64_t timeBits = 0;
    std::uint32_t type = 0xFFFFFFFFu;
};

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

double TimeAt(const std::byte* event) {
    return std::bit_cast<double>(LoadLittleEndian<std::uint64_t>(event + kTimeOffset));
}

std::uint32_t TypeAt(const std::byte* event) {
    return LoadLittleEndian<std::uint32_t>(event + kTypeOffset);
}

// What the three reads of one event store, when together they got `stored` bytes of it: the
// first eight go to the time, the next four to the detail, the last four to the type, and a
// read after the one that stopped early stores nothing.
void StoreEventBytes(HeldEvent& held, std::span<const std::byte> stored) {
    held.timeBits =
        ReplaceLowBytes(held.timeBits, stored.first(std::min(stored.size(), kDetailOffset)));
    if (stored.size() > kTypeOffset) {
        held.type = ReplaceLowBytes(held.type, stored.subspan(kTypeOffset));
    }
}

// One iteration of the rule. The comparison is the numeric one: +0 equals -0, and a NaN equals
// nothing, not even itself.
void ApplyEvent(double time, std::uint32_t type, EventScan& scan) {
    if (type == 0) {
        scan.finishTime = time;
        ++scan.typeZeroCount;
    }
    if (time != scan.finishTime) {
        scan.finishTime = kNoFinish;
    }
}

void ApplyEvent(const HeldEvent& held, EventScan& scan) {
    ApplyEvent(std::bit_cast<double>(held.timeBits), held.type, scan);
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

// The vector searches count in 32-bit lanes, which this many groups cannot overflow.
constexpr std::size_t kGroupsPerSearch = std::size_t{1} << 24;

// Every search gives the same result; they differ in how many events one instruction handles.
GroupsFound SearchGroupsPortable(const std::byte* bytes, std::size_t groups, TimeMatch last) {
    GroupsFound found;
    for (std::size_t group = 0; group < groups; ++group) {
        unsigned typeZero = 0;
        unsigned matching = 0;
        for (std::size_t i = 0; i < kGroupEvents; ++i) {
            const std::byte* event = bytes + (group * kGroupEvents + i) * kEventSize;
            typeZero += TypeAt(event) == 0 ? 1u : 0u;
            matching +=
                last.matches(LoadLittleEndian<std::uint64_t>(event + kTimeOffset)) ? 1u : 0u;
        }
        found.typeZeroCount += typeZero;
        found.lastWithTypeZero = typeZero != 0 ? group + 1 : found.lastWithTypeZero;
        found.lastWithOtherTime = matching != kGroupEvents ? group + 1 : found.lastWithOtherTime;
    }
    return found;
}

#if defined(ZELVAN_EVENT_SCAN_SSE2)
static_assert(std::endian::native == std::endian::little && kTimeOffset == 0 && kTypeOffset == 12,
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

using GroupSearch = GroupsFound (*)(const std::byte* bytes, std::size_t groups, TimeMatch last);

// The time comparison with a zero needs one more instruction per event, so it gets a loop of
// its own rather than a branch per event.
template <GroupsFound (*kSearch)(const std::byte*, std::size_t, TimeMatch),
          GroupsFound (*kSearchDroppingSign)(const std::byte*, std::size_t, TimeMatch)>
GroupsFound SearchEither(const std::byte* bytes, std::size_t groups, TimeMatch last) {
    return last.dropsSign() ? kSearchDroppingSign(bytes, groups, last)
                            : kSearch(bytes, groups, last);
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
            return SearchFor(AvailableScanInstructions().front());
    }
}

// Applies `groups` whole groups of events at `bytes`. The rule over them comes down to the
// last event of type 0 and the times after it: the finish is that event's time if every later
// time equals it (a NaN equals nothing), and -1.0 otherwise; with no event of type 0 a finish
// stays only if every time equals it. Numeric equality is an equivalence on the times that are
// not NaN (+0 and -0 are one number), so every later time equals that event's exactly when
// they all equal the last event's time, which is known before the search starts. The search
// then says where the last event of type 0 can be, one group, and that group alone is
// applied event by event.
void ApplyGroups(const std::byte* bytes, std::size_t groups, GroupSearch search, EventScan& scan) {
    const double last = TimeAt(bytes + (groups * kGroupEvents - 1) * kEventSize);
    const GroupsFound found = search(bytes, groups, TimeMatch::For(last));
    scan.typeZeroCount += found.typeZeroCount;
    if (found.lastWithTypeZero != 0 && found.lastWithOtherTime <= found.lastWithTypeZero) {
        // Every event after that group matches the last time; a NaN matches by its bits alone,
        // which the comparison below, a numeric one, undoes.
        EventScan group;
        const std::byte* events = bytes + (found.lastWithTypeZero - 1) * kGroupEvents * kEventSize;
        for (std::size_t i = 0; i < kGroupEvents; ++i) {
            ApplyEvent(TimeAt(events + i * kEventSize), TypeAt(events + i * kEventSize), group);
        }
        scan.finishTime = group.finishTime == last ? group.finishTime : kNoFinish;
    } else if (found.lastWithTypeZero != 0 || found.lastWithOtherTime != 0 ||
               !(scan.finishTime == last)) {
        scan.finishTime = kNoFinish;
    }
}

// Applies the `count` whole events at the start of `bytes`, and returns the last as held.
HeldEvent WalkEvents(const std::byte* bytes, std::size_t count, EventScan& scan,
                     GroupSearch search) {
    const std::size_t groups = count / kGroupEvents;
    for (std::size_t done = 0; done < groups; done += kGroupsPerSearch) {
        ApplyGroups(bytes + done * kGroupEvents * kEventSize,
                    std::min(kGroupsPerSearch, groups - done), search, scan);
    }
    for (std::size_t i = groups * kGroupEvents; i < count; ++i) {
        const std::byte* event = bytes + i * kEventSize;
        ApplyEvent(TimeAt(event), TypeAt(event), scan);
    }
    const std::byte* last = bytes + (count - 1) * kEventSize;
    return {LoadLittleEndian<std::uint64_t>(last + kTimeOffset), TypeAt(last)};
}

// `count` events of 16 zero bytes, as a hole holds: each is of type 0 at time +0.0, so the
// first sets the finish to +0.0, which the others keep.
void ApplyZeroEvents(std::uint64_t count, HeldEvent& held, EventScan& scan) {
    if (count != 0) {
        held = {0, 0};
        scan.finishTime = 0.0;
        scan.typeZeroCount += static_cast<std::int64_t>(count);
    }
}

}  // namespace

std::vector<ScanInstructions> AvailableScanInstructions() {
    std::vector<ScanInstructions> available;
#if defined(ZELVAN_EVENT_SCAN_AVX2)
    if (__builtin_cpu_supports("avx2")) {
        available.push_back(ScanInstructions::kAvx2);
    }
#endif
#if defined(ZELVAN_EVENT_SCAN_SSE2)
    available.push_back(ScanInstructions::kSse2);
#endif
    available.push_back(ScanInstructions::kPortable);
    return available;
}

EventScan ScanEvents(RecordingStream& stream, std::uint32_t eventCount,
                     ScanInstructions instructions) {
    EventScan scan;
    HeldEvent held;
    std::uint64_t remaining = eventCount;
    const GroupSearch search = SearchFor(instructions);
    // One event of the rule, from the bytes that its reads stored.
    const auto applyStored = [&](std::span<const std::byte> stored) {
        StoreEventBytes(held, stored);
        ApplyEvent(held, scan);
        --remaining;
    };
    while (remaining != 0) {
        if (stream.failed()) {
            // Every iteration from here reads nothing and applies the same held event. Applying
            // it once settles finishTime for good (a second application changes nothing), so
            // the rest only add to the count, and a lying count costs no time.
            ApplyEvent(held, scan);
            if (held.type == 0) {
                scan.typeZeroCount += static_cast<std::int64_t>(remaining - 1);
            }
            break;
        }
        const std::span<const std::byte> bytes = stream.buffered();
        const auto whole =
            static_cast<std::size_t>(std::min<std::uint64_t>(remaining, bytes.size() / kEventSize));
        if (whole != 0) {
            held = WalkEvents(bytes.data(), whole, scan, search);
            stream.consume(whole * kEventSize);
            remaining -= whole;
            continue;
        }

        // Less than an event is buffered. If a hole follows that holds the rest of it and more,
        // the event is finished with zeros and the whole events in the hole are applied at
        // once; otherwise the next bytes are read.
        std::array<std::byte, kEventSize> event{};
        const std::size_t kept = bytes.size();
        const std::uint64_t zeros = stream.zerosAhead();
        if (zeros < kEventSize - kept + (kept == 0 ? 0 : kEventSize)) {
            stream.fill();
            if (stream.buffered().size() < kEventSize) {
                // The last event, cut short: read as the rule says.
                applyStored(std::span(event).first(stream.read(event)));
            }
            continue;
        }
        std::uint64_t skipped = 0;
        if (kept != 0) {
            std::copy(bytes.begin(), bytes.end(), event.begin());
            stream.consume(kept);
            skipped = stream.skip(kEventSize - kept);
            applyStored(std::span(event).first(kept + static_cast<std::size_t>(skipped)));
            if (stream.failed() || remaining == 0) {
                continue;
            }
        }
        const std::uint64_t zeroEvents = std::min(remaining, (zeros - skipped) / kEventSize);
        const std::uint64_t inHole = stream.skip(zeroEvents * kEventSize);
        ApplyZeroEvents(inHole / kEventSize, held, scan);
        remaining -= inHole / kEventSize;
        if (inHole < zeroEvents * kEventSize) {
            // The file was cut short under the hole: the event it ended in got zeros for what
            // was there, and the stream has failed.
            const std::array<std::byte, kEventSize> holeBytes{};
            applyStored(std::span(holeBytes).first(inHole % kEventSize));
        }
    }
    return scan;
}

}  // namespace zelvan::recording
