// The numbers beside the result are read back from its display text; they must be those of
// the value the analysis showed, for every value it can show.

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "judge/display_result.h"
#include "tests/results/run_result_test_support.h"

namespace zelvan::judge_test {
namespace {

// The results the analysis can show: times up to the 100 minutes that a finish text of six
// digits can reach, counts from 1 to 50, and the empty result. Every seconds and hundredths
// field, under minutes at each edge of the display (one digit, two, the hours form from 60 on,
// its minutes field with and without a leading zero).
TEST(ResultFromDisplayText, GivesBackEveryValueTheAnalysisShows) {
    for (const std::uint32_t minutes : {0u, 1u, 9u, 10u, 59u, 60u, 61u, 69u, 70u, 99u, 100u}) {
        for (std::uint32_t seconds = 0; seconds < 60; ++seconds) {
            for (std::uint32_t hundredths = 0; hundredths < 100; ++hundredths) {
                const RunResult value = timeOf(minutes, seconds, hundredths);
                const std::optional<RunResult> back = ResultFromDisplayText(value.toText());
                if (back != value) {
                    ADD_FAILURE() << value.toText() << " read back as "
                                  << ::testing::PrintToString(back);
                    return;
                }
            }
        }
    }
    for (std::uint32_t apples = 1; apples <= 50; ++apples) {
        EXPECT_EQ(ResultFromDisplayText(applesOf(apples).toText()), applesOf(apples));
    }
    EXPECT_EQ(ResultFromDisplayText(std::string(12, ' ')), RunResult{});
}

TEST(ResultFromDisplayText, ValuesBeyondTheUsualRangesReadBackToo) {
    const RunResult cases[] = {
        timeOf(6000, 0, 0),
        timeOf(60000, 0, 0),
        timeOf(0, 10, 100),
        timeOf(0, 100, 5),
        applesOf(51),
        applesOf(4294967295u),
        timeOf(4294967295u, 4294967295u, 4294967295u),
    };
    for (const RunResult& value : cases) {
        SCOPED_TRACE(value.toText());
        EXPECT_EQ(ResultFromDisplayText(value.toText()), value);
    }
}

// Texts that are not the display text of any value: without the exact padding, with a
// leading zero where the display has none, an hours field of 0, or no shape at all.
TEST(ResultFromDisplayText, RejectsTextsThatNoValueShows) {
    const char* cases[] = {
        "0:15,49",       "      0:15,49",  "     00:15,49",        "     0:15,49 ",
        "     0:5,49",   "  0:05:07,03",   "  1:60:00,00",         "     0:15.49",
        "     0:15,4a",  "    -0:15,49",   "     1 apples",        "    1 apple",
        "    02 apples", "    0 apples",   "   x apples",          "",
        "           ",   "  1:2:03:04,05", "   4294967296 apples",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        EXPECT_EQ(ResultFromDisplayText(text), std::nullopt);
    }
}

TEST(ResultNumbers, HundredthsForTimesAndCountsForApples) {
    EXPECT_EQ(TotalHundredths(timeOf(0, 15, 49)), 1549u);
    EXPECT_EQ(TotalHundredths(timeOf(61, 2, 3)), 366203u);
    EXPECT_EQ(TotalHundredths(timeOf(4294967295u, 59, 99)), 25769803775999u);
    EXPECT_EQ(TotalHundredths(applesOf(3)), std::nullopt);
    EXPECT_EQ(TotalHundredths(RunResult{}), std::nullopt);
    EXPECT_EQ(AppleCount(applesOf(3)), 3u);
    EXPECT_EQ(AppleCount(timeOf(0, 15, 0, 3)), std::nullopt);
    EXPECT_EQ(AppleCount(RunResult{}), std::nullopt);
}

}  // namespace
}  // namespace zelvan::judge_test
