/*
 * Pins when a result counts as empty or as a time, and how lessThan orders results. Times come
 * before apple counts, a shorter time before a longer one and more apples before fewer; the empty
 * result follows apple counts but ties with times. The last test builds the two-sided window check
 * from lessThan alone and shows what these rules mean for it.
 */
#include <gtest/gtest.h>

#include "results/run_result.h"
#include "tests/results/run_result_test_support.h"

namespace zelvan {
namespace {

TEST(RunResultValue, DefaultIsEmptyAndAnAppleCountIsNot) {
    const RunResult empty;
    EXPECT_EQ(empty, TimeOf(0, 0, 0, 0));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.hasTime());

    EXPECT_FALSE(ApplesOf(1).isEmpty());
    EXPECT_FALSE(ApplesOf(1).hasTime());
    EXPECT_TRUE(TimeOf(0, 0, 1).hasTime());
    EXPECT_TRUE(TimeOf(1, 0, 0).hasTime());
}

// Each pair is tried both ways, so a tie shows as false twice. Ties do not chain: 0:00,01 comes
// before one apple and one apple before the empty result, yet 0:00,01 does not come before the
// empty result. Apples beside an equal time change nothing.
TEST(RunResultOrder, TellingPairsInBothDirections) {
    const RunResult empty;
    const struct {
        RunResult a;
        RunResult b;
        bool aBeforeB;
        bool bBeforeA;
    } cases[] = {
        {TimeOf(0, 10, 0), TimeOf(0, 20, 0), true, false},
        {TimeOf(0, 12, 34), TimeOf(0, 12, 35), true, false},
        {TimeOf(0, 59, 99), TimeOf(1, 0, 0), true, false},
        {TimeOf(0, 59, 0), TimeOf(1, 0, 99), true, false},
        {TimeOf(0, 15, 0), TimeOf(0, 15, 0), false, false},
        {TimeOf(0, 15, 0, 3), TimeOf(0, 15, 0), false, false},
        {TimeOf(0, 0, 1), ApplesOf(1), true, false},
        {TimeOf(99, 59, 99), ApplesOf(50), true, false},
        {ApplesOf(7), ApplesOf(5), true, false},
        {ApplesOf(5), ApplesOf(5), false, false},
        {ApplesOf(1), empty, true, false},
        {TimeOf(0, 0, 1), empty, false, false},
        {TimeOf(0, 20, 0), empty, false, false},
        {empty, empty, false, false},
        // Fields compare unsigned and one by one: hundredths never carry into seconds.
        {TimeOf(0, 0, 4294967295u), TimeOf(0, 1, 0), true, false},
        {ApplesOf(4294967295u), ApplesOf(1), true, false},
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
    ASSERT_EQ(lo, TimeOf(0, 10, 0));
    ASSERT_EQ(hi, TimeOf(0, 20, 0));
    EXPECT_TRUE(RunResult::lessThan(lo, hi));
    EXPECT_FALSE(RunResult::lessThan(hi, lo));

    // The empty result ties with both bounds and so falls inside, which means a caller has to test
    // for it separately. An apple count sorts after the upper bound and falls outside.
    auto inWindow = [&](const RunResult& v) {
        return !RunResult::lessThan(v, lo) && !RunResult::lessThan(hi, v);
    };
    EXPECT_TRUE(inWindow(lo));
    EXPECT_TRUE(inWindow(hi));
    EXPECT_TRUE(inWindow(TimeOf(0, 15, 0)));
    EXPECT_TRUE(inWindow(RunResult{}));
    EXPECT_FALSE(inWindow(TimeOf(0, 9, 99)));
    // One hundredth past the upper bound is already outside, as 9 seconds 99 is below the lower
    // one.
    EXPECT_FALSE(inWindow(TimeOf(0, 20, 1)));
    EXPECT_FALSE(inWindow(TimeOf(1, 15, 0)));
    EXPECT_FALSE(RunResult::lessThan(ApplesOf(7), lo));
    EXPECT_TRUE(RunResult::lessThan(hi, ApplesOf(7)));
    EXPECT_FALSE(inWindow(ApplesOf(7)));
}

}  // namespace
}  // namespace zelvan
