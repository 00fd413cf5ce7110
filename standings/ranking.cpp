/*
 * Orders records and hands out places. StandingsKey serves both the sort and the tie test, while
 * path and sequence only settle the order, so records with equal keys can still share a place.
 * IsBetterRun puts the verdict ahead of that order.
 */
#include "standings/ranking.h"

#include <algorithm>
#include <tuple>

namespace zelvan {
namespace {

// The keys in their order, each arranged so that the smaller value comes first.
auto StandingsKey(const JudgeRecord& record) {
    const bool scored = record.points.has_value();
    // More points first: compare the complement. Unscored records all share the one key.
    const std::uint64_t pointsKey = scored ? UINT32_MAX - std::uint64_t{*record.points} : 0;
    const bool timed = record.hundredths.has_value();
    // As false sorts before true, scored records lead, and at equal points timed ones lead
    // untimed. 50 points give the key 4294967245, ahead of 40 points with 4294967255.
    return std::make_tuple(!scored, pointsKey, !timed, record.hundredths.value_or(0));
}

}  // namespace

bool ComesBeforeInStandings(const JudgeRecord& a, const JudgeRecord& b) {
    const auto keyA = StandingsKey(a);
    const auto keyB = StandingsKey(b);
    if (keyA != keyB) {
        return keyA < keyB;
    }
    if (a.path != b.path) {
        return a.path < b.path;
    }
    return a.sequence < b.sequence;
}

bool IsBetterRun(const JudgeRecord& a, const JudgeRecord& b) {
    const auto distance = [](Verdict verdict) {
        switch (verdict) {
            case Verdict::scored:
                return 0;
            case Verdict::timeOutsideWindow:
                return 1;
            case Verdict::wrongLevel:
                return 2;
            case Verdict::refused:
                break;
        }
        return 3;
    };
    // Unscored records share one points key, so without this step a fast run on the wrong level
    // could beat a slower one outside the time window.
    if (distance(a.verdict) != distance(b.verdict)) {
        return distance(a.verdict) < distance(b.verdict);
    }
    return ComesBeforeInStandings(a, b);
}

bool SharesPlace(const JudgeRecord& a, const JudgeRecord& b) {
    // The points checks keep unscored records with equal keys from counting as tied.
    return a.points.has_value() && b.points.has_value() && StandingsKey(a) == StandingsKey(b);
}

std::vector<std::optional<std::size_t>> RankRecords(std::vector<JudgeRecord>& records) {
    std::sort(records.begin(), records.end(), ComesBeforeInStandings);
    std::vector<std::optional<std::size_t>> places(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i].points) {
            continue;
        }
        // A tie copies the place before it and the next record skips ahead: two tied leaders get 1
        // and 1, the third gets 3.
        places[i] = i > 0 && SharesPlace(records[i - 1], records[i]) ? places[i - 1] : i + 1;
    }
    return places;
}

}  // namespace zelvan
