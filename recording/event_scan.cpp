#include "recording/event_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <span>

#include "recording/event_search.h"

namespace zelvan::recording {
namespace {

constexpr double kNoFinish = -1.0;

// The event variables keep their values from one event to the next, and a read that stops
// early changes only the low-order bytes it got. `type` starts with all bits set so that a file
// ending before a whole type was read never counts an event of type 0. The detail is read but
// never looked at, so it is not held.
struct HeldEvent {
    std::uint64_t timeBits = 0;
    std::uint32_t type = 0xFFFFFFFFu;
};

// What the three reads of one event store, when together they got `stored` bytes of it: the
// first eight go to the time, the next four to the detail, the last four to the type, and a
// read after the one that stopped early stores nothing.
void StoreEventBytes(HeldEvent& held, std::span<const std::byte> stored) {
    held.timeBits =
        ReplaceLowBytes(held.timeBits, stored.first(std::min(stored.size(), kEventDetailOffset)));
    if (stored.size() > kEventTypeOffset) {
        held.type = ReplaceLowBytes(held.type, stored.subspan(kEventTypeOffset));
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
    return {LoadLittleEndian<std::uint64_t>(last + kEventTimeOffset), TypeAt(last)};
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
