#include "results/run_result.h"

namespace zelvan {

bool RunResult::lessThan(const RunResult& a, const RunResult& b) {
    if (!a.hasTime()) {
        // More apples rank first; no count ranks before a time.
        return !b.hasTime() && a.apples > b.apples;
    }
    if (!b.hasTime() && b.apples != 0) {
        return true;
    }
    // b is a time or the empty result, which compares as a zero time that nothing undercuts:
    // this is what leaves the empty result unordered against every time.
    if (a.minutes != b.minutes) {
        return a.minutes < b.minutes;
    }
    if (a.seconds != b.seconds) {
        return a.seconds < b.seconds;
    }
    return a.hundredths < b.hundredths;
}

}  // namespace zelvan
