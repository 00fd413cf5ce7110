/*
 * Builds recordings byte by byte and checks the time, apple count or empty result that the finish
 * reader derives from them. Most cases go through ResultOf, which reads from memory, while the
 * conversion and failed-opening tests write or name real paths and so cover opening too. A finish
 * stands only while the events after it carry an equal time; otherwise the events of type zero are
 * counted. When a file ends before its event count is used up, the last event read is held and
 * counted again, so many expected values depend on what that event contains.
 */
#include "recording/read_finish_result.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/results/run_result_test_support.h"
#include "tests/support/non_regular_files.h"
#include "tests/support/recording_bytes.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

using testing::RecordingBuilder;
using testing::RecordingEvent;

// A NaN differs from every value, itself included, so a finish held as NaN can never be matched
// and the result falls back to the count.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Reads with the default buffer size. The source lives only inside this call and the result is
// returned by value, so a temporary vector is a fine argument.
RunResult ResultOf(const std::vector<std::byte>& file) {
    MemoryByteSource source(file);
    return ReadFinishResultFrom(source);
}

// The test for one digit is value < 10 and not a digit count, so negative numbers get the leading
// zero as well: -5 becomes "0-5". The smallest integer is included because negating it would
// overflow.
TEST(TwoDigits, WidensOnlyValuesBelowTen) {
    const struct {
        std::int32_t value;
        const char* text;
    } cases[] = {
        {0, "00"},
        {7, "07"},
        {9, "09"},
        {10, "10"},
        {59, "59"},
        {100, "100"},
        {-5, "0-5"},
        {std::numeric_limits<std::int32_t>::min(), "0-2147483648"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TwoDigits(c.value), c.text);
    }
}

// With a time of t units the total is t * 62500 / 273 hundredths, cut to a whole number: 3.0 gives
// 686.8, hence 6.86 seconds, and 1.0 gives 228.9, hence 2.28. Where the finish is undone or
// negative, the expected number is how many type zero events the list holds, whatever their times.
TEST(ReadFinishResult, ScanFindsTheFinishOrCountsEventsOfTypeZero) {
    const RunResult empty;
    // The negative time keeps these events from being a finish, so only their number matters.
    // Fifty is the highest count accepted; one more gives the empty result, not a count capped at
    // 50.
    std::vector<RecordingEvent> fiftyOnes(50, RecordingEvent{-1.0, 0});
    std::vector<RecordingEvent> fiftyOneOnes(51, RecordingEvent{-1.0, 0});
    const struct {
        const char* name;
        std::vector<RecordingEvent> events;
        RunResult expected;
    } cases[] = {
        {"later events at the finish time keep it",
         {{0.5, 3}, {2.0, 0}, {2.0, 5}, {3.0, 0}, {3.0, 1}},
         TimeOf(0, 6, 86)},
        {"a later event at another time undoes the finish",
         {{0.5, 3}, {2.0, 0}, {2.0, 5}, {3.0, 0}, {3.25, 1}},
         ApplesOf(2)},
        {"negative finish time", {{-2.0, 0}}, ApplesOf(1)},
        {"NaN finish time", {{kNaN, 0}}, ApplesOf(1)},
        {"NaN after the finish equals nothing", {{1.0, 0}, {kNaN, 3}}, ApplesOf(1)},
        {"-infinity", {{-kInfinity, 0}}, ApplesOf(1)},
        {"+infinity converts to no hundredths", {{kInfinity, 0}}, empty},
        {"repeated finish counts once", {{1.0, 0}, {1.0, 0}}, TimeOf(0, 2, 28)},
        {"the last event of type zero decides", {{2.0, 0}, {1.0, 0}}, TimeOf(0, 2, 28)},
        {"+0 and -0 are equal: a finish at zero", {{0.0, 0}, {-0.0, 5}}, empty},
        {"-0 is a finish at zero, not a count", {{-0.0, 0}}, empty},
        {"no event of type zero", {{1.0, 3}, {2.0, 7}}, empty},
        {"no events", {}, empty},
        {"fifty counted events", fiftyOnes, ApplesOf(50)},
        {"fifty-one counted events are no result", fiftyOneOnes, empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResultOf(testing::Recording(c.events)), c.expected);
    }
}

TEST(ReadFinishResult, LevelNameTestLooksOnlyAtTheRawFirstByte) {
    const RecordingEvent finish{3.0, 0};
    // A name of spaces would be trimmed to nothing for display, yet here it still lets the events
    // count. The field starting with zero needs its explicit length, since a plain literal would
    // end at that first byte.
    const struct {
        const char* name;
        std::string_view field;
        RunResult expected;
    } cases[] = {
        {"twelve spaces are a name", "            ", TimeOf(0, 6, 86)},
        {"one control byte is a name", "\x01", TimeOf(0, 6, 86)},
        {"first byte zero", std::string_view("\0QWQUU001.LE", 12), RunResult{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            ResultOf(RecordingBuilder().header(0, c.field).frames(0).events({&finish, 1}).bytes()),
            c.expected);
    }
}

TEST(ReadFinishResult, FileCutShortAtEveryLengthGivesTheEmptyResult) {
    // Until the whole type of the one event is there, nothing can count: the held type starts
    // with all bits set, and a cut header or frame area leaves no events to scan.
    const RecordingEvent finish{3.0, 0};
    const auto full = testing::Recording({&finish, 1});
    // The event count fills bytes 36 to 39 and the event bytes 40 to 55, with its type in the last
    // four. At 55 bytes the type still lacks one byte, so the finish must not appear yet.
    ASSERT_EQ(full.size(), 56u);
    // The upper bound is inclusive so that the uncut file is checked too, which shows that the
    // empty results before it come from the cutting.
    for (std::size_t length = 0; length <= full.size(); ++length) {
        SCOPED_TRACE(::testing::Message() << length << "-byte file");
        const RunResult expected = length == full.size() ? TimeOf(0, 6, 86) : RunResult{};
        EXPECT_EQ(ResultOf(std::vector(full.begin(), full.begin() + static_cast<long>(length))),
                  expected);
    }
}

TEST(ReadFinishResult, FileEndingEarlyRepeatsTheHeldEvent) {
    // The largest count the field can hold, about 4.29 billion events. A reader that stepped
    // through the missing ones singly would make these cases very slow.
    const std::uint32_t lying = 0xFFFFFFFFu;
    // Returns a new builder at each call, so the cases can append to it without sharing bytes.
    const auto header = [] { return RecordingBuilder().header(0, "QWQUU001.LEV").frames(0); };
    // An incomplete read overwrites only the bytes that arrived and leaves the rest of the held
    // event in place. With a count of 5 and three events, the third is taken twice more; its time
    // 4.0 equals itself, so the finish stands at 915 hundredths, or 9.15 seconds. With a count of
    // 40 and a single event at -2.0, the same repetition yields 40 apples.
    const struct {
        const char* name;
        RecordingBuilder file;
        RunResult expected;
    } cases[] = {
        {"ends inside the frame area",
         RecordingBuilder().header(2, "QWQUU001.LEV").frames(2).events({{3.0, 0}}).truncate(62),
         RunResult{}},
        {"ends inside eventCount", header().u32(1).event({3.0, 0}).truncate(38), RunResult{}},
        {"eventCount 5, ends after a third event of type zero",
         header().u32(5).event({1.0, 3}).event({2.0, 0}).event({4.0, 0}), TimeOf(0, 9, 15)},
        {"held type zero counts every missing event", header().u32(40).event({-2.0, 0}),
         ApplesOf(40)},
        {"held other type counts nothing more", header().u32(40).event({-2.0, 0}).event({-3.0, 4}),
         ApplesOf(1)},
        {"type cut short keeps the held type's high bytes: still zero",
         header().u32(10).event({-2.0, 0}).f64(-2.0).u32(0).byte(0x00).byte(0x00), ApplesOf(10)},
        {"type cut short replaces its low byte: no longer zero",
         header().u32(10).event({-2.0, 0}).f64(-2.0).u32(0).byte(0x01).byte(0x00), ApplesOf(1)},
        // +infinity with its lowest byte set to 1 is a NaN, which undoes the finish.
        {"time cut short keeps the held time's high bytes",
         header().u32(3).event({kInfinity, 0}).byte(0x01), ApplesOf(3)},
        {"lying eventCount with three events ending in a finish",
         header().u32(lying).event({1.0, 3}).event({2.0, 0}).event({4.0, 0}), TimeOf(0, 9, 15)},
        {"lying eventCount, held event of another type",
         header().u32(lying).event({-1.0, 0}).event({-1.0, 0}).event({2.0, 5}), ApplesOf(2)},
        {"lying eventCount repeats a type zero past the 32-bit range",
         header().u32(lying).event({-1.0, 0}).event({-1.0, 0}).event({-1.0, 0}), RunResult{}},
        {"lying frameCount skips past the end",
         RecordingBuilder().header(lying, "QWQUU001.LEV").frames(1).events({{3.0, 0}}),
         RunResult{}},
        // 27 * 3817748708 + 4 is 16 modulo 2^32.
        {"frame area length wraps modulo 2^32",
         RecordingBuilder().header(3817748708u, "QWQUU001.LEV").fill(16, 0).events({{3.0, 0}}),
         TimeOf(0, 6, 86)},
        {"frame bytes are skipped, not read as events",
         RecordingBuilder().header(3, "QWQUU001.LEV").frames(3).events({{27.0, 0}}),
         TimeOf(1, 1, 81)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResultOf(c.file.bytes()), c.expected);
    }
}

TEST(ReadFinishResult, FinishTimeConvertsToHundredthsThroughAFile) {
    testing::TempDir folder;
    // Several times lie on a whole hundredth on paper, where rounding decides. 4.368 is 1000
    // hundredths and stays so, but 26.208 is 6000 and lands just below, so truncation gives 59.99
    // seconds and not one minute. Simplifying the arithmetic could shift these by a hundredth.
    const struct {
        double time;
        RunResult expected;
    } cases[] = {
        {3.0, TimeOf(0, 6, 86)},
        {4.368, TimeOf(0, 10, 0)},
        {6.77, TimeOf(0, 15, 49)},
        {6.552, TimeOf(0, 14, 99)},
        {4.708704, TimeOf(0, 10, 77)},
        {8.736, TimeOf(0, 20, 0)},
        {26.208, TimeOf(0, 59, 99)},
        {27.0, TimeOf(1, 1, 81)},
        // 100:00:00 has too many digits for a time, and 00:00:00 is no time.
        {2620.8, RunResult{}},
        {0.0, RunResult{}},
        {-0.0, RunResult{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.time);
        const RecordingEvent finish{c.time, 0};
        const auto file = folder.write("run.rec", testing::Recording({&finish, 1}));
        EXPECT_EQ(ReadFinishResult(testing::Utf16Path(file)), c.expected);
    }
}

// Failure to open is reported only as the empty result, the same value a readable recording
// without a finish gives, so callers cannot tell the two apart.
TEST(ReadFinishResult, WhatCannotBeOpenedGivesTheEmptyResult) {
    testing::TempDir folder;
    std::vector<testing::NonRegularFile> cases = {
        {"folder", folder.path()},
        {"missing file", folder.path() / "missing.rec"},
        {"empty path", ""},
    };
    // The loop variable is a non-const reference so that each entry can be moved into the list;
    // the returned container stays alive until the loop ends.
    for (testing::NonRegularFile& special : testing::MakeNonRegularFiles(folder.path())) {
        cases.push_back(std::move(special));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadFinishResult(testing::Utf16Path(c.path)), RunResult{});
    }
}

}  // namespace
}  // namespace zelvan
