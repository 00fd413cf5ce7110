/*
 * Turns a batch's verdict counts into the one closing line of text, its total summed from the same
 * counts that the line then lists.
 */
#include "judge/judge_summary.h"

#include <iterator>
#include <numeric>

namespace zelvan {
namespace {

std::string Counted(std::size_t count, const char* one, const char* many) {
    // Zero takes the plural too: "0 recordings", "1 recording", "2 recordings".
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

}  // namespace

std::size_t VerdictTally::total() const {
    // The typed zero makes the sum run in std::size_t; a plain 0 would add up in int.
    return std::accumulate(counts_.begin(), counts_.end(), std::size_t{0});
}

std::string SummaryLine(const VerdictTally& tally, std::size_t reportedPaths,
                        std::optional<std::size_t> players) {
    std::string line = "zelvan-judge: " + Counted(tally.total(), "recording", "recordings");
    // Tests whether a count was given, not its value: zero players still reads "of 0 players".
    if (players) {
        line += " of " + Counted(*players, "player", "players");
    }
    line += " judged: ";
    constexpr Verdict order[] = {Verdict::scored, Verdict::refused, Verdict::wrongLevel,
                                 Verdict::timeOutsideWindow};
    // Compares lengths only, so a verdict added to the enum and to kVerdictCount stops the build
    // until it is listed here.
    static_assert(std::size(order) == kVerdictCount, "the summary names every verdict");
    bool first = true;
    for (const Verdict verdict : order) {
        if (!first) {
            line += ", ";
        }
        first = false;
        line += std::to_string(tally.of(verdict));
        line += ' ';
        line += VerdictWord(verdict);
    }
    if (reportedPaths > 0) {
        line += "; " + Counted(reportedPaths, "path", "paths") + " reported above";
    }
    // Ends without a newline, which Judge adds.
    return line;
}

}  // namespace zelvan
