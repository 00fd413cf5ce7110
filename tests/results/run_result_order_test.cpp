#include <gtest/gtest.h>

#include "results/run_result.h"
#include "tests/results/run_result_test_support.h"

namespace zelvan {
namespace {

TEST(RunResultValue, DefaultIsEmptyAndAnAppleCountIsNot) {
    const RunResult empty;
    EXPECT_EQ(empty, timeOf(0, 0, 0, 0));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.hasTime());

    EXPECT_FALSE(applesOf(1).isEmpty());
    EXPECT_FALSE(applesOf(1).hasTime());
    EXPECT_TRUE(timeOf(0, 0, 1).hasTime());
    EXPECT_TRUE(timeOf(1, 0, 0).hasTime());
}

TEST(RunResultOrder, TellingPairsInBothDirections) {
    const RunResult empty;
    const struct {
        RunResult a;
        RunResult b;
        bool aBeforeB;
        bool bBeforeA;
    } cases[] = {
        {timeOf(0, 10, 0), timeOf(0, 20, 0), true, false},
        {timeOf(0, 12, 34), timeOf(0, 12, 35), true, false},
        {timeOf(0, 59, 99), timeOf(1, 0, 0), true, false},
        {timeOf(0, 59, 0), timeOf(1, 0, 99), true, false},
        {timeOf(0, 15, 0), timeOf(0, 15, 0), false, false},
        {timeOf(0, 15, 0, 3), timeOf(0, 15, 0), false, false},
        {timeOf(0, 0, 1), applesOf(1), true, false},
        {timeOf(99, 59, 99), applesOf(50), true, false},
        {applesOf(7), applesOf(5), true, false},
        {applesOf(5), applesOf(5), false, false},
        {applesOf(1), empty, true, false},
        {timeOf(0, 0, 1), empty, false, false},
        {timeOf(0, 20, 0), empty, false, false},
        {empty, empty, false, false},
        // Fields compare unsigned and one by one: hundredths never carry into seconds.
        {timeOf(0, 0, 4294967295u), timeOf(0, 1, 0), true, false},
        {applesOf(4294967295u), applesOf(1), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.a) + " vs " + ::testing::PrintToString(c.b));
        EXPECT_EQ(RunResult::lessThan(c.a, c.b), c.aBeforeB);
        EXPECT_EQ(RunResult::lessThan(c.b, c.a), c.bBeforeA);
    }
}

// The verdict window is "not before the lower bound and not after the upper bound".
TEST(RunResultOrder, WindowTestIncludesBoundsAndTheEmptyResultButNoAppleCount) {
    const RunResult lo = RunResult::fromText("10:00");
    const RunResult hi = RunResult::fromText("20:00");
    ASSERT_EQ(lo, timeOf(0, 10, 0));
    ASSERT_EQ(hi, timeOf(0, 20, 0));
    EXPECT_TRUE(RunResult::lessThan(lo, hi));
    EXPECT_FALSE(RunResult::lessThan(hi, lo));

    auto inWindow = [&](const RunResult& v) {
        return !RunResult::lessThan(v, lo) && !RunResult::lessThan(hi, v);
    };
    EXPECT_TRUE(inWindow(lo));
    EXPECT_TRUE(inWindow(hi));
    EXPECT_TRUE(inWindow(timeOf(0, 15, 0)));
    EXPECT_TRUE(inWindow(RunResult{}));
    EXPECT_FALSE(inWindow(timeOf(0, 9, 99)));
    EXPECT_FALSE(inWindow(timeOf(0, 20, 1)));
    EXPECT_FALSE(inWindow(timeOf(1, 15, 0)));
    EXPECT_FALSE(RunResult::lessThan(applesOf(7), lo));
    EXPECT_TRUE(RunResult::lessThan(hi, applesOf(7)));
    EXPECT_FALSE(inWindow(applesOf(7)));
}

}  // namespace
}  // namespace zelvan
