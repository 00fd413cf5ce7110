#include "judge/in_order_pool.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace zelvan {
namespace {

// Items go to the workers in runs of up to this many, so that handing over and handing back
// cost a few wake-ups per run rather than per item.
constexpr std::size_t kLongestRun = 64;

class Pool {
  public:
    Pool(std::size_t workers, std::size_t inFlight, const InOrderSteps& steps)
        : steps_(steps), done_(inFlight, 0), errors_(inFlight) {
        threads_.reserve(workers);
        try {
            for (std::size_t w = 0; w < workers; ++w) {
                threads_.emplace_back([this, w] { serve(w); });
            }
        } catch (const std::system_error&) {
            // A system that gives fewer threads gets its work done by those it gave.
        }
    }

    ~Pool() {
        {
            const std::lock_guard lock(mutex_);
            runs_.clear();
            stopping_ = true;
        }
        workAvailable_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    bool started() const { return !threads_.empty(); }
    std::size_t workers() const { return threads_.size(); }

    void hand(std::size_t begin, std::size_t end) {
        {
            const std::lock_guard lock(mutex_);
            runs_.emplace_back(begin, end);
        }
        workAvailable_.notify_one();
    }

    // Waits, when `wait`, until `next` is done; then takes every item from `next` on that is
    // done, in order, and returns where that run ends.
    std::size_t takeDone(std::size_t next, std::size_t prepared, bool wait) {
        std::unique_lock lock(mutex_);
        if (wait) {
            callerWaiting_ = true;
            itemDone_.wait(lock, [&] { return done_[next % done_.size()] != 0; });
            callerWaiting_ = false;
        }
        std::size_t end = next;
        while (end < prepared && done_[end % done_.size()] != 0) {
            done_[end % done_.size()] = 0;
            ++end;
        }
        return end;
    }

    // The exception that the work of `item` threw, if any, handed over once.
    std::exception_ptr takeError(std::size_t item) {
        return std::exchange(errors_[item % errors_.size()], nullptr);
    }

  private:
    void serve(std::size_t worker) {
        for (;;) {
            std::pair<std::size_t, std::size_t> run;
            {
                std::unique_lock lock(mutex_);
                workAvailable_.wait(lock, [&] { return stopping_ || !runs_.empty(); });
                if (runs_.empty()) {
                    return;
                }
                run = runs_.front();
                runs_.pop_front();
            }
            for (std::size_t item = run.first; item < run.second; ++item) {
                try {
                    steps_.work(item, worker);
                } catch (...) {
                    errors_[item % errors_.size()] = std::current_exception();
                }
            }
            bool wake = false;
            {
                const std::lock_guard lock(mutex_);
                for (std::size_t item = run.first; item < run.second; ++item) {
                    done_[item % done_.size()] = 1;
                }
                wake = callerWaiting_;
            }
            if (wake) {
                itemDone_.notify_one();
            }
        }
    }

    const InOrderSteps& steps_;
    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable itemDone_;
    std::deque<std::pair<std::size_t, std::size_t>> runs_;
    // Per slot (an item's number modulo the items in flight): its work is done.
    std::vector<unsigned char> done_;
    std::vector<std::exception_ptr> errors_;
    bool stopping_ = false;
    bool callerWaiting_ = false;
    std::vector<std::thread> threads_;
};

void RunAlone(std::size_t count, const InOrderSteps& steps) {
    for (std::size_t item = 0; item < count && steps.prepare(item); ++item) {
        steps.work(item, 0);
        steps.finish(item);
    }
}

}  // namespace

std::size_t WorkersForThisMachine() {
    unsigned cores = std::thread::hardware_concurrency();
#if defined(__linux__)
    // The cores this process may run on, which taskset and a container's cpuset make fewer.
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (::sched_getaffinity(0, sizeof usable, &usable) == 0) {
        cores = static_cast<unsigned>(CPU_COUNT(&usable));
    }
#endif
    return cores > 1 ? cores : 0;
}

void RunInOrder(std::size_t count, std::size_t workers, std::size_t inFlight,
                const InOrderSteps& steps) {
    inFlight = std::max<std::size_t>(inFlight, 1);
    if (workers == 0 || inFlight == 1) {
        RunAlone(count, steps);
        return;
    }
    Pool pool(workers, inFlight, steps);
    if (!pool.started()) {
        RunAlone(count, steps);
        return;
    }
    // Short enough runs that every worker gets some while the rest are prepared.
    const std::size_t longest =
        std::clamp<std::size_t>(inFlight / (2 * pool.workers()), 1, kLongestRun);
    std::size_t prepared = 0;
    std::size_t finished = 0;
    bool ended = false;
    while (finished < count) {
        const auto room = [&] {
            return !ended && prepared < count && prepared - finished < inFlight;
        };
        if (room()) {
            const std::size_t begin = prepared;
            const std::size_t end = std::min({count, prepared + longest, finished + inFlight});
            while (prepared < end) {
                if (!steps.prepare(prepared)) {
                    ended = true;
                    break;
                }
                ++prepared;
            }
            if (prepared > begin) {
                pool.hand(begin, prepared);
            }
        }
        if (finished == prepared) {
            if (ended) {
                break;
            }
            continue;
        }
        const std::size_t done = pool.takeDone(finished, prepared, !room());
        for (; finished < done; ++finished) {
            if (const std::exception_ptr error = pool.takeError(finished)) {
                std::rethrow_exception(error);
            }
            steps.finish(finished);
        }
    }
}

}  // namespace zelvan
