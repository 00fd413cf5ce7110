// The standings: a strict total order, and places that ties share.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "standings/ranking.h"

namespace zelvan::standings_test {
namespace {

JudgeRecord Record(std::string_view path, std::optional<std::uint32_t> points,
                   std::optional<std::uint64_t> hundredths, std::size_t sequence = 0) {
    JudgeRecord record;
    record.path = path;
    record.points = points;
    record.hundredths = hundredths;
    record.verdict = points ? Verdict::scored : Verdict::wrongLevel;
    record.sequence = sequence;
    return record;
}

// Records that differ in one key at a time, including those the run result's own ranking
// cannot order (no time beside times), a path named twice, and unscored records.
std::vector<JudgeRecord> Mixed() {
    return {
        Record("b.rec", 102, 1549, 0),
        Record("a.rec", 102, 1549, 1),
        Record("a.rec", 102, 1549, 2),
        Record("c.rec", 102, 1234, 3),
        Record("d.rec", 102, std::nullopt, 4),
        Record("e.rec", 150, 2000, 5),
        Record("f.rec", 0, 1000, 6),
        Record("g.rec", std::nullopt, 686, 7),
        Record("h.rec", std::nullopt, std::nullopt, 8),
        Record("0.rec", std::nullopt, 686, 9),
    };
}

TEST(Standings, OrderIsStrictAndTotal) {
    const std::vector<JudgeRecord> records = Mixed();
    const std::size_t n = records.size();
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_FALSE(ComesBeforeInStandings(records[i], records[i])) << i;
        for (std::size_t j = 0; j < n; ++j) {
            if (i != j) {
                // Exactly one of the two ways holds for any two different records.
                EXPECT_NE(ComesBeforeInStandings(records[i], records[j]),
                          ComesBeforeInStandings(records[j], records[i]))
                    << i << ", " << j;
            }
            for (std::size_t k = 0; k < n; ++k) {
                if (ComesBeforeInStandings(records[i], records[j]) &&
                    ComesBeforeInStandings(records[j], records[k])) {
                    EXPECT_TRUE(ComesBeforeInStandings(records[i], records[k]))
                        << i << ", " << j << ", " << k;
                }
            }
        }
    }
}

TEST(Standings, RanksByPointsThenTimeThenPathAndTiesSharePlaces) {
    std::vector<JudgeRecord> records = Mixed();
    const std::vector<std::optional<std::size_t>> places = RankRecords(records);
    const struct {
        const char* path;
        std::size_t sequence;
        std::optional<std::size_t> place;
    } expected[] = {
        {"e.rec", 5, 1},
        {"c.rec", 3, 2},  // same points as the next three, a shorter time
        {"a.rec", 1, 3},  // an exact tie of three shares one place, ordered by path
        {"a.rec", 2, 3},  // and, for a path named twice, by the order of judging
        {"b.rec", 0, 3},
        {"d.rec", 4, 6},             // no time: after every time with the same points
        {"f.rec", 6, 7},             // a score of 0 is a score
        {"0.rec", 9, std::nullopt},  // unscored: by time, then path
        {"g.rec", 7, std::nullopt},
        {"h.rec", 8, std::nullopt},
    };
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].path, expected[i].path);
        EXPECT_EQ(records[i].sequence, expected[i].sequence);
        EXPECT_EQ(places[i], expected[i].place);
    }
}

// A player's best run: any score before none, then the verdict nearest to scoring, then the
// standings order; strict and total, since it orders the players too.
TEST(BestRun, ScoresFirstThenTheNearestVerdictThenStandings) {
    std::vector<JudgeRecord> records = Mixed();
    const auto withVerdict = [](JudgeRecord record, Verdict verdict) {
        record.verdict = verdict;
        return record;
    };
    records.push_back(
        withVerdict(Record("r.rec", std::nullopt, std::nullopt, 10), Verdict::refused));
    records.push_back(
        withVerdict(Record("t.rec", std::nullopt, 2500, 11), Verdict::timeOutsideWindow));
    records.push_back(
        withVerdict(Record("u.rec", std::nullopt, 900, 12), Verdict::timeOutsideWindow));
    records.push_back(
        withVerdict(Record("a.rec", std::nullopt, std::nullopt, 13), Verdict::refused));
    for (const JudgeRecord& a : records) {
        EXPECT_FALSE(IsBetterRun(a, a)) << a.path;
        for (const JudgeRecord& b : records) {
            if (&a != &b) {
                EXPECT_NE(IsBetterRun(a, b), IsBetterRun(b, a)) << a.path << ", " << b.path;
            }
            for (const JudgeRecord& c : records) {
                if (IsBetterRun(a, b) && IsBetterRun(b, c)) {
                    EXPECT_TRUE(IsBetterRun(a, c)) << a.path << ", " << b.path << ", " << c.path;
                }
            }
        }
    }
    std::sort(records.begin(), records.end(), IsBetterRun);
    std::vector<std::string> order;
    order.reserve(records.size());
    for (const JudgeRecord& record : records) {
        order.push_back(std::string(record.path) + "#" + std::to_string(record.sequence));
    }
    EXPECT_THAT(
        order,
        ::testing::ElementsAre(
            // Scored, in standings order.
            "e.rec#5", "c.rec#3", "a.rec#1", "a.rec#2", "b.rec#0", "d.rec#4", "f.rec#6",
            // A time outside the window, by time; then the wrong level (the
            // records above without points), then refusals.
            "u.rec#12", "t.rec#11", "0.rec#9", "g.rec#7", "h.rec#8", "a.rec#13", "r.rec#10"));
}

}  // namespace
}  // namespace zelvan::standings_test
