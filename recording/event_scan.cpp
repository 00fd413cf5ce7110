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
// Events whose types are tested together, without a branch per event.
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

// Bit i set when event i of a group is of type 0.
unsigned TypeZeroMask(const std::byte* events) {
#if defined(ZELVAN_EVENT_SCAN_SSE2)
    unsigned mask = 0;
    for (std::size_t i = 0; i < kGroupEvents; i += 4) {
        const std::byte* at = events + i * kEventSize;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + kEventSize));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2 * kEventSize));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 3 * kEventSize));
        // The fourth 32-bit lane of each of the four events, side by side.
        const __m128i types =
            _mm_unpackhi_epi64(_mm_unpackhi_epi32(a, b), _mm_unpackhi_epi32(c, d));
        const int zero =
            _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(types, _mm_setzero_si128())));
        mask |= static_cast<unsigned>(zero) << i;
    }
    return mask;
#else
    unsigned mask = 0;
    for (std::size_t i = 0; i < kGroupEvents; ++i) {
        mask |= static_cast<unsigned>(TypeAt(events + i * kEventSize) == 0) << i;
    }
    return mask;
#endif
}

// The rule over a run of events comes down to this: each event of type 0 counts, and the
// finish is the time of the last of them if every event after it has an equal time (a NaN time
// fails, as it equals nothing); without an event of type 0 the finish stays as it was if every
// event has a time equal to it, and is -1.0 otherwise. While there is no finish, only events of
// type 0 can change anything: an event at another time sets -1.0 again, and one at -1.0 keeps
// it. So a group is one pass over its types, and its times are looked at only when it holds an
// event of type 0 or while a finish stands.
void ApplyGroup(const std::byte* events, EventScan& scan) {
    const unsigned typeZero = TypeZeroMask(events);
    std::size_t next = 0;
    double finish = scan.finishTime;
    if (typeZero != 0) {
        scan.typeZeroCount += std::popcount(typeZero);
        const auto last = static_cast<std::size_t>(std::bit_width(typeZero)) - 1;
        finish = TimeAt(events + last * kEventSize);
        next = last + 1;
    } else if (finish == kNoFinish) {
        return;
    }
    // A NaN finish equals nothing, not even itself. Usually the first event that can undo the
    // finish does, or the finish is the group's last event, so the loop stops early.
    bool equal = finish == finish;
    for (std::size_t i = next; equal && i < kGroupEvents; ++i) {
        equal = TimeAt(events + i * kEventSize) == finish;
    }
    scan.finishTime = equal ? finish : kNoFinish;
}

// The first of `groups` groups that holds an event of type 0, or `groups`: the search that a file
// without a finish spends all its time in, so it must cost well under a cycle per event to keep
// the scan at read speed. Comparing whole events with zero, lane by lane, and keeping the type
// lane does that where vector instructions exist; one comparison per type does not quite.
[[maybe_unused]] std::size_t FindTypeZeroPortable(const std::byte* bytes, std::size_t groups) {
    for (std::size_t group = 0; group < groups; ++group) {
        unsigned any = 0;
        for (std::size_t i = 0; i < kGroupEvents; ++i) {
            any |=
                static_cast<unsigned>(TypeAt(bytes + (group * kGroupEvents + i) * kEventSize) == 0);
        }
        if (any != 0) {
            return group;
        }
    }
    return groups;
}

#if defined(ZELVAN_EVENT_SCAN_SSE2)
static_assert(std::endian::native == std::endian::little && kTypeOffset == 12,
              "the type is an event's fourth 32-bit lane");

std::size_t FindTypeZeroSse2(const std::byte* bytes, std::size_t groups) {
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t group = 0; group < groups; ++group) {
        const std::byte* events = bytes + group * kGroupEvents * kEventSize;
        __m128i equal = zero;
        for (std::size_t i = 0; i < kGroupEvents; ++i) {
            const __m128i event =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(events + i * kEventSize));
            equal = _mm_or_si128(equal, _mm_cmpeq_epi32(event, zero));
        }
        if ((_mm_movemask_ps(_mm_castsi128_ps(equal)) & 0x8) != 0) {
            return group;
        }
    }
    return groups;
}
#endif

#if defined(ZELVAN_EVENT_SCAN_AVX2)
// Two events per instruction, on processors that have them.
__attribute__((target("avx2"))) std::size_t FindTypeZeroAvx2(const std::byte* bytes,
                                                             std::size_t groups) {
    const __m256i zero = _mm256_setzero_si256();
    for (std::size_t group = 0; group < groups; ++group) {
        const std::byte* events = bytes + group * kGroupEvents * kEventSize;
        __m256i equal = zero;
        for (std::size_t i = 0; i < kGroupEvents; i += 2) {
            const __m256i pair =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(events + i * kEventSize));
            equal = _mm256_or_si256(equal, _mm256_cmpeq_epi32(pair, zero));
        }
        if ((_mm256_movemask_ps(_mm256_castsi256_ps(equal)) & 0x88) != 0) {
            return group;
        }
    }
    return groups;
}
#endif

using TypeZeroSearch = std::size_t (*)(const std::byte* bytes, std::size_t groups);

TypeZeroSearch FastestTypeZeroSearch() {
#if defined(ZELVAN_EVENT_SCAN_AVX2)
    if (__builtin_cpu_supports("avx2")) {
        return FindTypeZeroAvx2;
    }
#endif
#if defined(ZELVAN_EVENT_SCAN_SSE2)
    return FindTypeZeroSse2;
#else
    return FindTypeZeroPortable;
#endif
}

// Applies the `count` whole events at the start of `bytes`, and returns the last as held.
HeldEvent WalkEvents(const std::byte* bytes, std::size_t count, EventScan& scan,
                     TypeZeroSearch findTypeZero) {
    std::size_t i = 0;
    while (i + kGroupEvents <= count) {
        if (scan.finishTime == kNoFinish) {
            // Without a finish, a group without an event of type 0 changes nothing.
            i += kGroupEvents * findTypeZero(bytes + i * kEventSize, (count - i) / kGroupEvents);
            if (i + kGroupEvents > count) {
                break;
            }
        }
        ApplyGroup(bytes + i * kEventSize, scan);
        i += kGroupEvents;
    }
    for (; i < count; ++i) {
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

EventScan ScanEvents(RecordingStream& stream, std::uint32_t eventCount) {
    EventScan scan;
    HeldEvent held;
    std::uint64_t remaining = eventCount;
    const TypeZeroSearch findTypeZero = FastestTypeZeroSearch();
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
            held = WalkEvents(bytes.data(), whole, scan, findTypeZero);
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
