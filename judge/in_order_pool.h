#pragma once

#include <cstddef>
#include <functional>

namespace zelvan {

// The steps of one item of a batch. `prepare` and `finish` run on the calling thread, each item
// after the one before it; `work` runs on any worker (`worker` tells which, for its own scratch
// memory) once the item is prepared, and `finish` once its work is done.
struct InOrderSteps {
    // False ends the batch early: nothing after this item is prepared.
    std::function<bool(std::size_t item)> prepare;
    std::function<void(std::size_t item, std::size_t worker)> work;
    std::function<void(std::size_t item)> finish;
};

// How many workers the batch's work is spread over: one per core, none on a single core, where
// the calling thread does it all.
std::size_t WorkersForThisMachine();

// Runs the steps of `count` items, the work on `workers` threads (on the calling thread alone
// when there are none), with at most `inFlight` items prepared and not yet finished: what they
// hold stays bounded, however large the batch. An exception from `work` is thrown from here when
// its item is due to finish; the workers have ended by then, as whenever this returns.
void RunInOrder(std::size_t count, std::size_t workers, std::size_t inFlight,
                const InOrderSteps& steps);

}  // namespace zelvan
