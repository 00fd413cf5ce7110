#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "standings/judge_record.h"

namespace zelvan {

// The standings order, a strict total order over records written for ranking (the run
// result's own ranking is not one: it leaves the empty result unordered against every time):
//   1. records with points before those without;
//   2. more points first;
//   3. a finish time before no finish time (the empty result scores, and an apple count or a
//      refusal has none);
//   4. the shorter finish time first;
//   5. the path, by its bytes;
//   6. the order in which the records were judged, which no two records share.
bool ComesBeforeInStandings(const JudgeRecord& a, const JudgeRecord& b);

// Whether the two share a place: both have points, the same points and the same finish time
// (or both none).
bool SharesPlace(const JudgeRecord& a, const JudgeRecord& b);

// Which of two runs of one player stands for the player in the standings by player: a scoring
// run before any other, and of two scoring runs the one that comes first in standings order.
// Of runs that do not score, the one nearest to scoring: the time outside the window (on the
// right level) before the wrong level, and that before a refusal; then standings order. A
// strict total order, as ComesBeforeInStandings is, which orders the players too.
bool IsBetterRun(const JudgeRecord& a, const JudgeRecord& b);

// Sorts `records` into standings order and returns the place of each, in the new order.
// Places count from 1 and ties share the place of the first of them, the next place skipping
// as many as shared (1, 1, 3). A record without points has no place.
std::vector<std::optional<std::size_t>> RankRecords(std::vector<JudgeRecord>& records);

}  // namespace zelvan
