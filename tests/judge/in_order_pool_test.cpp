// The pool that judges a batch on every core: every item's work is done once, the items are
// prepared and finished in order on the calling thread, never more of them are in flight than
// allowed, a batch can end early, and a worker's exception reaches the caller.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "judge/in_order_pool.h"

namespace zelvan::judge_test {
namespace {

TEST(InOrderPool, EachItemIsWorkedOnceAndFinishedInOrderWithinItsBound) {
    const struct {
        std::size_t count;
        std::size_t workers;
        std::size_t inFlight;
    } cases[] = {
        {0, 4, 8},    {1, 4, 8},       {1000, 0, 64},  {1000, 1, 1},  {1000, 1, 7},
        {1000, 3, 5}, {1000, 8, 1024}, {5000, 15, 64}, {10, 4, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " items, " << c.workers << " workers, "
                                          << c.inFlight << " in flight");
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<std::atomic<int>> worked(c.count);
        std::vector<std::size_t> prepared;
        std::vector<std::size_t> finished;
        std::size_t mostInFlight = 0;
        bool stepsOnTheCaller = true;
        // Assertions are made on the calling thread only: not every build's are thread-safe.
        std::vector<std::size_t> workerOf(c.count);
        const InOrderSteps steps{
            [&](std::size_t item) {
                stepsOnTheCaller = stepsOnTheCaller && std::this_thread::get_id() == caller;
                prepared.push_back(item);
                mostInFlight = std::max(mostInFlight, prepared.size() - finished.size());
                return true;
            },
            [&](std::size_t item, std::size_t worker) {
                workerOf[item] = worker;
                ++worked[item];
            },
            [&](std::size_t item) {
                stepsOnTheCaller = stepsOnTheCaller && std::this_thread::get_id() == caller;
                EXPECT_EQ(worked[item].load(), 1);
                finished.push_back(item);
            },
        };
        RunInOrder(c.count, c.workers, c.inFlight, steps);
        std::vector<std::size_t> inOrder(c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            inOrder[i] = i;
            EXPECT_EQ(worked[i].load(), 1) << "item " << i;
        }
        EXPECT_EQ(prepared, inOrder);
        EXPECT_EQ(finished, inOrder);
        EXPECT_LE(mostInFlight, std::max<std::size_t>(c.inFlight, 1));
        EXPECT_TRUE(stepsOnTheCaller);
        for (const std::size_t worker : workerOf) {
            EXPECT_LT(worker, std::max<std::size_t>(c.workers, 1));
        }
    }
}

// A batch whose output fails stops preparing: what was prepared is still finished, nothing
// after it is worked on.
TEST(InOrderPool, ABatchEndsEarlyWhenPreparingSaysSo) {
    for (const std::size_t workers : {std::size_t{0}, std::size_t{4}}) {
        SCOPED_TRACE(::testing::Message() << workers << " workers");
        std::atomic<std::size_t> worked = 0;
        std::vector<std::size_t> finished;
        const InOrderSteps steps{
            [](std::size_t item) { return item < 300; },
            [&](std::size_t, std::size_t) { ++worked; },
            [&](std::size_t item) { finished.push_back(item); },
        };
        RunInOrder(1000, workers, 32, steps);
        EXPECT_EQ(worked.load(), 300u);
        ASSERT_EQ(finished.size(), 300u);
        EXPECT_EQ(finished.back(), 299u);
    }
}

// Running out of memory in a worker ends the batch where that item was due, not later and not
// in silence; the items before it are finished.
TEST(InOrderPool, AWorkersExceptionIsThrownWhenItsItemIsDue) {
    for (const std::size_t workers : {std::size_t{0}, std::size_t{4}}) {
        SCOPED_TRACE(::testing::Message() << workers << " workers");
        std::vector<std::size_t> finished;
        const InOrderSteps steps{
            [](std::size_t) { return true; },
            [](std::size_t item, std::size_t) {
                if (item == 500) {
                    throw std::runtime_error("out of memory");
                }
            },
            [&](std::size_t item) { finished.push_back(item); },
        };
        EXPECT_THROW(RunInOrder(1000, workers, 64, steps), std::runtime_error);
        ASSERT_EQ(finished.size(), 500u);
        EXPECT_EQ(finished.back(), 499u);
    }
}

}  // namespace
}  // namespace zelvan::judge_test
