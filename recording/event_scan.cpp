#include "recording/event_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <span>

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

// The rule over a run of events comes down to this: each event of type 0 counts, and the
// finish is the time of the last of them if every event after it has an equal time (a NaN time
// fails, as it equals nothing); without an event of type 0 the finish stays as it was if every
// event has a time equal to it, and is -1.0 otherwise. While there is no finish, only events of
// type 0 can change anything: an event at another time sets -1.0 again, and one at -1.0 keeps
// it. So a group is one pass over its types, and its times are looked at only when it holds an
// event of type 0 or while a finish stands.
void ApplyGroup(const std::byte* events, EventScan& scan) {
    unsigned typeZero = 0;
    for (std::size_t i = 0; i < kGroupEvents; ++i) {
        typeZero |= static_cast<unsigned>(TypeAt(events + i * kEventSize) == 0) << i;
    }
    std::size_t from = 0;
    double finish = scan.finishTime;
    if (typeZero != 0) {
        scan.typeZeroCount += std::popcount(typeZero);
        from = static_cast<std::size_t>(std::bit_width(typeZero)) - 1;
        finish = TimeAt(events + from * kEventSize);
    } else if (finish == kNoFinish) {
        return;
    }
    bool equal = true;
    for (std::size_t i = from; i < kGroupEvents; ++i) {
        equal &= TimeAt(events + i * kEventSize) == finish;
    }
    scan.finishTime = equal ? finish : kNoFinish;
}

// Applies the `count` whole events at the start of `bytes`, and returns the last as held.
HeldEvent WalkEvents(const std::byte* bytes, std::size_t count, EventScan& scan) {
    std::size_t i = 0;
    for (; i + kGroupEvents <= count; i += kGroupEvents) {
        ApplyGroup(bytes + i * kEventSize, scan);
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
        if (stream.buffered().empty()) {
            const std::uint64_t zeroEvents = std::min(remaining, stream.zerosAhead() / kEventSize);
            if (zeroEvents != 0) {
                const std::uint64_t skipped = stream.skip(zeroEvents * kEventSize);
                ApplyZeroEvents(skipped / kEventSize, held, scan);
                remaining -= skipped / kEventSize;
                if (skipped < zeroEvents * kEventSize) {
                    // The file was cut short under the hole: the event it ended in got zeros
                    // for what was there, and the stream has failed.
                    const std::array<std::byte, kEventSize> zeros{};
                    StoreEventBytes(held, std::span(zeros).first(skipped % kEventSize));
                    ApplyEvent(held, scan);
                    --remaining;
                }
                continue;
            }
            stream.fill();
        }
        const std::span<const std::byte> bytes = stream.buffered();
        const auto whole = static_cast<std::size_t>(
            std::min<std::uint64_t>(remaining, bytes.size() / kEventSize));
        if (whole == 0) {
            // An event that straddles two buffers, or the last one, cut short: read as the rule
            // says.
            std::array<std::byte, kEventSize> event{};
            const std::size_t got = stream.read(event);
            StoreEventBytes(held, std::span(event).first(got));
            ApplyEvent(held, scan);
            --remaining;
            continue;
        }
        held = WalkEvents(bytes.data(), whole, scan);
        stream.consume(whole * kEventSize);
        remaining -= whole;
    }
    return scan;
}

}  // namespace zelvan::recording
