// The finish reader walks events where they lie in large buffers (or in memory, when the source
// holds them there), searches groups of events for the one that can change anything, and applies
// holes at once. Small buffers and holes made of the inputs' own zero runs make every such path
// run on small fixtures, and the plainest reading of the rules decides what each must give.
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "recording/read_finish_result.h"
#include "tests/results/run_result_test_support.h"
#include "tests/support/holed_memory_source.h"
#include "tests/support/recording_bytes.h"
#include "tests/support/reference_readers.h"
#include "tests/support/zero_runs.h"

namespace zelvan {
namespace {

using testing::RecordingBuilder;
using testing::RecordingEvent;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Buffer sizes that cut events at every offset; the largest holds any of the random fixtures
// whole, as the real size does.
constexpr std::size_t kChunkSizes[] = {1, 7, 16, 33, 250, 4096};

// A recording with `events`, every one of whose events of type 0 at +0.0 is all zero bytes, so
// that holes can stand for it. Times and types come from small sets that make every rule
// matter: equal and unequal times, both zeros, -1.0, NaN, and types that are zero only in some
// bytes.
RecordingBuilder RandomRecording(std::mt19937& random, std::uint32_t frameCount) {
    static constexpr double kTimes[] = {6.77, 6.77, 4.368, 1.0, -1.0, 0.0, -0.0, kNaN};
    static constexpr std::uint32_t kTypes[] = {0, 0, 7, 0x100, 0x01000000};
    const std::size_t count = random() % 70;
    RecordingBuilder file;
    file.header(frameCount, "QWQUU001.LEV").frames(frameCount);
    // Sometimes a count that lies, one way or the other.
    const std::uint32_t claimed = random() % 4 == 0
                                      ? static_cast<std::uint32_t>(count + random() % 40)
                                      : static_cast<std::uint32_t>(count);
    file.u32(claimed);
    for (std::size_t i = 0; i < count; ++i) {
        if (random() % 4 == 0) {
            file.event({0.0, 0}, 0);  // sixteen zero bytes
        } else {
            file.event(
                {kTimes[random() % std::size(kTimes)], kTypes[random() % std::size(kTypes)]});
        }
    }
    if (random() % 4 == 0) {
        file.truncate(random() % (file.size() + 1));  // cut anywhere, also inside the header
    }
    return file;
}

TEST(ChunkedReading, AnyBufferSizeAndAnyHolesGiveWhatThePlainRuleGives) {
    std::mt19937 random(20261215);
    int finished = 0;
    for (int round = 0; round < 3000; ++round) {
        const RecordingBuilder file =
            RandomRecording(random, static_cast<std::uint32_t>(random() % 3));
        const std::vector<std::byte>& bytes = file.bytes();
        const RunResult expected = testing::ReferenceFinishResult(bytes);
        finished += expected.hasTime() ? 1 : 0;
        for (const std::size_t chunk : kChunkSizes) {
            for (const std::size_t shortest :
                 {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{40}}) {
                SCOPED_TRACE(::testing::Message() << "round " << round << ", buffer " << chunk
                                                  << ", holes of " << shortest << "+ zeros");
                testing::HoledMemorySource source(
                    bytes, shortest == 0 ? std::vector<testing::ByteRange>{}
                                         : testing::ZeroRunsAsHoles(bytes, shortest));
                ASSERT_EQ(ReadFinishResultFrom(source, chunk), expected);
            }
        }
        MemoryByteSource held(bytes);
        ASSERT_EQ(ReadFinishResultFrom(held), expected) << "round " << round << ", in memory";
    }
    // The fixtures must reach the finish often enough for the comparison to mean something.
    EXPECT_GT(finished, 300);
}

// Cases a random fixture seldom builds: a finish late in a long run of events, which only the
// group walk sees, and holes that hold whole runs of events under a count that lies.
TEST(ChunkedReading, LongRunsAndHolesMatchThePlainRule) {
    const auto header = [] { return RecordingBuilder().header(0, "QWQUU001.LEV").frames(0); };
    const auto run = [](RecordingBuilder file, std::size_t count, RecordingEvent event,
                        std::uint32_t detail) {
        for (std::size_t i = 0; i < count; ++i) {
            file.event(event, detail);
        }
        return file;
    };
    const struct {
        const char* name;
        RecordingBuilder file;
    } cases[] = {
        {"finish in the last of 1000 events",
         run(header().u32(1000), 999, {1.0, 7}, 1).event({6.77, 0})},
        {"finish kept by 999 later events at its time",
         run(header().u32(1000).event({6.77, 0}), 999, {6.77, 3}, 1)},
        {"finish undone by the last of 1000 events",
         run(header().u32(1000).event({6.77, 0}), 998, {6.77, 3}, 1).event({6.78, 3})},
        {"a zero run of 500 events, then a finish",
         run(header().u32(502), 500, {0.0, 0}, 0).event({6.77, 0}).event({6.77, 1})},
        {"a zero run of 500 events under a count of 2^32 - 1",
         run(header().u32(0xFFFFFFFFu).event({6.77, 0}), 500, {0.0, 0}, 0)},
        {"a zero run that the file ends inside",
         run(header().u32(40).event({6.77, 0}), 30, {0.0, 0}, 0).truncate(40 + 16 * 20 + 9)},
        {"zero events, then -0.0 keeps the finish at +0.0",
         run(header().u32(41), 40, {0.0, 0}, 0).event({-0.0, 5})},
    };
    for (const auto& c : cases) {
        const std::vector<std::byte>& bytes = c.file.bytes();
        const RunResult expected = testing::ReferenceFinishResult(bytes);
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{16},
                                        std::size_t{33}, recording::RecordingStream::kBufferSize}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", buffer " << chunk);
            testing::HoledMemorySource plain(bytes, {});
            EXPECT_EQ(ReadFinishResultFrom(plain, chunk), expected);
            testing::HoledMemorySource holed(bytes, testing::ZeroRunsAsHoles(bytes, 1));
            EXPECT_EQ(ReadFinishResultFrom(holed, chunk), expected);
        }
        MemoryByteSource held(bytes);
        EXPECT_EQ(ReadFinishResultFrom(held), expected) << c.name << ", in memory";
    }
}

}  // namespace
}  // namespace zelvan
