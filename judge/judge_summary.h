#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "standings/judge_record.h"

namespace zelvan {

// How many recordings got each verdict.
class VerdictTally {
  public:
    void count(Verdict verdict) { ++counts_[static_cast<std::size_t>(verdict)]; }
    std::size_t of(Verdict verdict) const { return counts_[static_cast<std::size_t>(verdict)]; }
    std::size_t total() const;

  private:
    std::array<std::size_t, kVerdictCount> counts_{};
};

// The closing line on stderr, such as "zelvan-judge: 3 recordings judged: 2 scored,
// 0 refused, 1 wrong level, 0 time outside window", and "; 1 path reported above" when paths
// were reported. Every verdict is named, with its count, even when zero: a reader scanning for
// "wrong level" finds it in every summary. With a count of players, the recordings are said to
// be theirs: "3 recordings of 2 players judged: ...".
std::string SummaryLine(const VerdictTally& tally, std::size_t reportedPaths,
                        std::optional<std::size_t> players = std::nullopt);

}  // namespace zelvan
