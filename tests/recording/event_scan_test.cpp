// The scan searches whole groups of 16 events with vector instructions where the processor has
// them, compares every time with the group run's last one, and applies one group event by event.
// These cases put the rule's edges (NaN, +0 against -0, the finish at a group's last event,
// groups cut by the end of a buffer) wherever a group can start, and every instruction set this
// processor runs must give the plain rule's finish, to the bit, and its count.
#include "recording/event_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/holed_memory_source.h"
#include "tests/support/recording_bytes.h"
#include "tests/support/reference_readers.h"
#include "tests/support/zero_runs.h"

namespace zelvan::recording {
namespace {

using testing::RecordingBuilder;
using testing::RecordingEvent;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// One buffer for the whole list, and buffers that end inside groups and inside events.
constexpr std::size_t kChunkSizes[] = {RecordingStream::kBufferSize, 16 * 16 + 8, 16 * 33 + 5,
                                       4096 + 7};

// Scans `events` after a header's worth of other bytes, which the stream's first read takes,
// so that with the largest buffer the whole list lies in one.
EventScan Scan(const std::vector<std::byte>& events, std::uint32_t eventCount,
               std::size_t chunkSize, ScanInstructions instructions, bool zerosAsHoles = false) {
    std::vector<std::byte> bytes(kHeaderSize, std::byte{'H'});
    bytes.insert(bytes.end(), events.begin(), events.end());
    testing::HoledMemorySource source(bytes, zerosAsHoles ? testing::ZeroRunsAsHoles(bytes, 16)
                                                          : std::vector<testing::ByteRange>{});
    RecordingStream stream(source, chunkSize);
    std::array<std::byte, kHeaderSize> header{};
    stream.read(header);
    return ScanEvents(stream, eventCount, instructions);
}

// The finish to the bit (-0.0 is not +0.0 here, nor one NaN another) and the count.
void ExpectSameScan(const EventScan& got, const EventScan& expected) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got.finishTime),
              std::bit_cast<std::uint64_t>(expected.finishTime))
        << got.finishTime << " instead of " << expected.finishTime;
    EXPECT_EQ(got.typeZeroCount, expected.typeZeroCount);
}

// Runs of equal events, each given as its length and its event.
std::vector<RecordingEvent> Runs(
    std::initializer_list<std::pair<std::size_t, RecordingEvent>> runs) {
    std::vector<RecordingEvent> events;
    for (const auto& [count, event] : runs) {
        events.insert(events.end(), count, event);
    }
    return events;
}

TEST(ScanEvents, EveryInstructionSetGivesThePlainRuleAtEveryPlaceInAGroup) {
    std::vector<RecordingEvent> zerosInTurn;  // type 0 every other event, -0.0 every third time
    for (std::size_t i = 0; i < 44; ++i) {
        zerosInTurn.push_back({i % 3 == 0 ? -0.0 : 0.0, i % 2 == 0 ? 0u : 5u});
    }
    std::vector<RecordingEvent> countedInTurn;
    for (std::size_t i = 0; i < 1000; ++i) {
        countedInTurn.push_back({static_cast<double>(i), i % 2 == 0 ? 0u : 7u});
    }
    const RecordingEvent finish{6.77, 0};
    const RecordingEvent atFinish{6.77, 3};
    const struct {
        const char* name;
        std::vector<RecordingEvent> events;
        double finishTime;
        std::int64_t typeZeroCount;
    } cases[] = {
        {"a finish at the last of 48 events", Runs({{47, {1.0, 7}}, {1, finish}}), 6.77, 1},
        {"a finish kept by 47 later events at its time", Runs({{1, finish}, {47, atFinish}}), 6.77,
         1},
        {"a finish undone by the last of 48 events",
         Runs({{1, finish}, {46, atFinish}, {1, {6.78, 3}}}), -1.0, 1},
        {"a finish undone by every 16th event, at a NaN time",
         Runs({{15, finish},
               {1, {kNaN, 3}},
               {15, finish},
               {1, {kNaN, 3}},
               {15, finish},
               {1, {kNaN, 3}}}),
         -1.0, 45},
        {"the same, then a last finish that stands",
         Runs({{15, finish}, {1, {kNaN, 3}}, {15, finish}, {1, {kNaN, 3}}, {15, finish}}), 6.77,
         45},
        // Every time has the same bits as the last one, but a NaN equals nothing.
        {"a NaN finish, then times of the same bits", Runs({{1, {kNaN, 0}}, {40, {kNaN, 3}}}), -1.0,
         1},
        {"only events of type 0 at one NaN time", Runs({{40, {kNaN, 0}}}), -1.0, 40},
        {"an event of type 0 at a NaN time undoes the finish before it",
         Runs({{20, {2.0, 0}}, {1, {kNaN, 0}}, {20, {2.0, 3}}}), -1.0, 21},
        {"an event of type 0 after a NaN in the same group",
         Runs({{10, {1.0, 3}}, {1, {kNaN, 3}}, {1, {2.0, 0}}, {30, {2.0, 5}}}), 2.0, 1},
        {"a finish at -0.0 kept by later times of +0.0", Runs({{1, {-0.0, 0}}, {40, {0.0, 3}}}),
         -0.0, 1},
        {"a finish at +0.0 kept by later times of -0.0", Runs({{1, {0.0, 0}}, {40, {-0.0, 3}}}),
         0.0, 1},
        {"type 0 every other event, +0.0 and -0.0 mixed", zerosInTurn, -0.0, 22},
        {"a finish undone by two later groups at another time",
         Runs({{1, {5.0, 0}}, {15, {5.0, 3}}, {32, {6.0, 3}}}), -1.0, 1},
        {"a later group that ends at the finish time but holds another",
         Runs({{1, {5.0, 0}}, {16, {5.0, 3}}, {1, {6.0, 3}}, {15, {5.0, 3}}}), -1.0, 1},
        {"a group of another time between the finish and the last time",
         Runs({{16, {3.0, 0}}, {16, {9.0, 7}}, {16, {3.0, 7}}}), -1.0, 16},
        {"many events of type 0 before the events that keep the last",
         Runs({{20, {3.0, 0}}, {40, {3.0, 1}}}), 3.0, 20},
        {"an event of type 0 late, at a time other than the last",
         Runs({{40, {3.0, 7}}, {1, {4.0, 0}}, {7, {3.0, 7}}}), -1.0, 1},
        {"an infinite finish", Runs({{1, {kInfinity, 0}}, {20, {kInfinity, 3}}}), kInfinity, 1},
        {"type 0 every other event over many groups", countedInTurn, -1.0, 500},
    };
    const std::vector<ScanInstructions> available = AvailableScanInstructions();
    ASSERT_EQ(available.back(), ScanInstructions::kPortable);
#if defined(__x86_64__) || defined(_M_X64)
    // Otherwise the vector searches would go untested without anyone noticing.
    ASSERT_NE(std::find(available.begin(), available.end(), ScanInstructions::kSse2),
              available.end());
#endif
    for (const auto& c : cases) {
        // Events of another type before any event of type 0 change nothing, and move every
        // event to every place in a group.
        for (std::size_t before = 0; before < 16; ++before) {
            RecordingBuilder bytes;
            for (const RecordingEvent& event : Runs({{before, {99.0, 7}}})) {
                bytes.event(event);
            }
            for (const RecordingEvent& event : c.events) {
                bytes.event(event);
            }
            const auto count = static_cast<std::uint32_t>(before + c.events.size());
            ExpectSameScan(testing::ReferenceScan(bytes.bytes(), count),
                           {c.finishTime, c.typeZeroCount});
            for (const ScanInstructions instructions : available) {
                for (const std::size_t chunk : kChunkSizes) {
                    SCOPED_TRACE(::testing::Message()
                                 << c.name << ", " << before << " events before, instructions "
                                 << static_cast<int>(instructions) << ", buffer " << chunk);
                    ExpectSameScan(Scan(bytes.bytes(), count, chunk, instructions),
                                   {c.finishTime, c.typeZeroCount});
                }
            }
        }
    }
}

// Random lists made of runs that share a time, so that whole groups do, with the times and
// types that make the rule's edges: both zeros, NaNs of two kinds, -1.0, infinity, types that
// are zero only in some bytes. A run holds no event of type 0, only such events, or some, so
// that the last one is often far from the end. Sometimes the count lies, the list is cut
// short, or its zero events are holes.
TEST(ScanEvents, RandomListsBiasedTowardsTheEdgesMatchThePlainRule) {
    static constexpr double kTimes[] = {6.77, 6.77, 0.0, 0.0, kNaN, -kNaN, -1.0, 1.0, kInfinity};
    static constexpr std::uint32_t kOtherTypes[] = {7, 0x100, 0x80000000u};
    std::mt19937 random(20260207);
    int finished = 0;
    for (int round = 0; round < 1500; ++round) {
        RecordingBuilder bytes;
        std::uint32_t count = 0;
        const std::size_t runs = 1 + random() % 12;
        for (std::size_t run = 0; run < runs; ++run) {
            const double time = kTimes[random() % std::size(kTimes)];
            const std::uint32_t typeZeroIn4 = random() % 4 == 0 ? 4 : random() % 2 == 0 ? 0 : 1;
            // Often whole groups, so that a change of time falls between groups, and the list
            // often ends with a whole group: there the search alone decides.
            std::size_t length = random() % 2 == 0 ? 1 + random() % 40 : 16 * (1 + random() % 3);
            if (run + 1 == runs && random() % 2 == 0) {
                length += 16 - (count + length) % 16;
            }
            for (std::size_t i = 0; i < length; ++i) {
                // Now and then an event of its own inside the run; a zero of either sign.
                RecordingEvent event{
                    random() % 16 == 0 ? kTimes[random() % std::size(kTimes)] : time,
                    random() % 4 < typeZeroIn4 ? 0
                                               : kOtherTypes[random() % std::size(kOtherTypes)]};
                if (event.time == 0.0 && random() % 2 == 0) {
                    event.time = -event.time;
                }
                bytes.event(event, event.time == 0.0 && random() % 2 == 0 ? 0 : 0xDDDDDDDDu);
                ++count;
            }
        }
        if (random() % 8 == 0) {
            count += static_cast<std::uint32_t>(random() % 40);
        }
        if (random() % 8 == 0) {
            bytes.truncate(random() % (bytes.size() + 1));
        }
        const EventScan expected = testing::ReferenceScan(bytes.bytes(), count);
        finished += expected.finishTime >= 0.0 ? 1 : 0;
        for (const ScanInstructions instructions : AvailableScanInstructions()) {
            for (const std::size_t chunk :
                 {std::size_t{7}, kChunkSizes[0], kChunkSizes[1], kChunkSizes[2], kChunkSizes[3]}) {
                SCOPED_TRACE(::testing::Message()
                             << "round " << round << ", instructions "
                             << static_cast<int>(instructions) << ", buffer " << chunk);
                ExpectSameScan(Scan(bytes.bytes(), count, chunk, instructions), expected);
                ExpectSameScan(Scan(bytes.bytes(), count, chunk, instructions, true), expected);
                if (::testing::Test::HasFailure()) {
                    return;
                }
            }
        }
    }
    // The lists must end in a finish often enough for the comparison to mean something.
    EXPECT_GT(finished, 150);
}

}  // namespace
}  // namespace zelvan::recording
