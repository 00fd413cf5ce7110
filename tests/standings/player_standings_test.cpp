// The standings by player: each player's best run, how many runs, ties, and the same bytes
// sent by two players, however the runs arrive.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "standings/player_standings.h"
#include "standings/ranking.h"

namespace zelvan::standings_test {
namespace {

// Turns short literal runs into judge records, feeds them to PlayerStandings and compares the
// ranked result with rows written out by hand. RecordOf builds each record, RankedRows adds a
// whole list to fresh standings and copies what comes back into Rows, and Cup supplies one list
// that two tests share. A run's position in its list becomes its sequence, so shuffling a list
// changes the sequences as well as the order of arrival. One test calls add directly instead,
// since what add returns depends on the runs added before it.
struct PlayerRun {
    std::string player;
    std::string path;
    Verdict verdict;
    std::optional<std::uint32_t> points;
    std::optional<std::uint64_t> hundredths;
    // The bytes, by a number that stands for their digest; none for a run not read.
    std::optional<int> bytes;
};

// Equal numbers give equal digests and different ones from 0 to 255 give different digests; the
// number is cut to one byte, so 1 and 257 would collide. The last byte is fixed, so even 0 does
// not give a digest of all zeros.
Sha256Digest DigestOf(int bytes) {
    Sha256Digest digest{};
    digest[0] = static_cast<std::byte>(bytes);
    digest[31] = std::byte{0x5A};
    return digest;
}

JudgeRecord RecordOf(const PlayerRun& run, std::size_t sequence) {
    JudgeRecord record;
    record.path = run.path;
    record.verdict = run.verdict;
    record.points = run.points;
    record.hundredths = run.hundredths;
    // A run without bytes leaves sha256 as a new record has it; the case of runs not read relies
    // on this to keep two such runs of alice apart, counted as 2.
    if (run.bytes) {
        record.sha256 = DigestOf(*run.bytes);
    }
    record.sequence = sequence;
    return record;
}

// A row as the tables show it: place, player, runs, best run's path, same_as.
struct Row {
    std::string place;
    std::string player;
    std::size_t runs;
    std::string best;
    std::string sameAs;
    friend bool operator==(const Row&, const Row&) = default;
    // Lets a failed comparison print the rows as text; the brackets show an empty same_as as [].
    friend std::ostream& operator<<(std::ostream& out, const Row& row) {
        return out << row.place << " " << row.player << " " << row.runs << " " << row.best << " ["
                   << row.sameAs << "]";
    }
};

// The standings end with this function, so each row takes its own strings and nothing returned
// reaches back into them.
std::vector<Row> RankedRows(const std::vector<PlayerRun>& runs) {
    PlayerStandings standings;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        standings.add(runs[i].player, RecordOf(runs[i], i));
    }
    std::vector<Row> rows;
    for (const PlayerStanding& standing : standings.ranked()) {
        // No place becomes an empty string, as the tables show it, so an unscored player cannot be
        // mistaken for one with a number.
        rows.push_back({standing.place ? std::to_string(*standing.place) : "",
                        std::string(standing.player), standing.runs,
                        std::string(standing.best->path), standing.sameAs});
    }
    return rows;
}

constexpr Verdict kScored = Verdict::scored;
constexpr Verdict kOutside = Verdict::timeOutsideWindow;
constexpr Verdict kWrong = Verdict::wrongLevel;
constexpr Verdict kRefused = Verdict::refused;

// A cup where every rule of the best run and the places shows: a better time among equal
// points, a tie between players, players without a scoring run below, nearest to scoring first.
std::vector<PlayerRun> Cup() {
    // Carol's scored 100 points must beat her shorter 686, which is outside the window and has no
    // points; alice's two runs have 102 points each, so 1234 beats 1549.
    return {
        {"alice", "alice/run1.rec", kScored, 102, 1549, 1},
        {"alice", "alice/run2.rec", kScored, 102, 1234, 2},
        {"bob", "bob/run1.rec", kWrong, std::nullopt, 1549, 3},
        {"bob", "bob/run2.rec", kScored, 102, 1549, 4},
        {"carol", "carol/run1.rec", kOutside, std::nullopt, 686, 5},
        {"carol", "carol/run2.rec", kScored, 100, 1549, 6},
        {"dave", "dave/run1.rec", kRefused, std::nullopt, std::nullopt, std::nullopt},
        {"dave", "dave/run2.rec", kWrong, std::nullopt, 2100, 7},
        {"erin", "erin/z.rec", kOutside, std::nullopt, 2500, 8},
        {"erin", "erin/a.rec", kRefused, std::nullopt, std::nullopt, std::nullopt},
        {"frank", "frank/tie.rec", kScored, 102, 1549, 9},
        {"gus", "gus/x.rec", kRefused, std::nullopt, std::nullopt, std::nullopt},
    };
}

// Bob and frank tie at 102 points and 1549, so both take place 2 and carol gets 4, not 3. Erin
// stands before dave although 2500 is longer than 2100, because a time outside the window is
// nearer to scoring than the wrong level.
TEST(PlayerStandings, EachPlayerStandsByTheBestRun) {
    EXPECT_THAT(
        RankedRows(Cup()),
        ::testing::ElementsAre(
            Row{"1", "alice", 2, "alice/run2.rec", ""}, Row{"2", "bob", 2, "bob/run2.rec", ""},
            Row{"2", "frank", 1, "frank/tie.rec", ""}, Row{"4", "carol", 2, "carol/run2.rec", ""},
            Row{"", "erin", 2, "erin/z.rec", ""}, Row{"", "dave", 2, "dave/run2.rec", ""},
            Row{"", "gus", 1, "gus/x.rec", ""}));
}

// The same standings whatever order the runs come in: a live page adds them as they arrive,
// a batch as it finds them.
TEST(PlayerStandings, OrderOfArrivalChangesNothing) {
    std::vector<PlayerRun> runs = Cup();
    // Bytes 1 are those of alice/run1.rec, so this run lifts carol to 102 points and marks a copy
    // across players, while the next one is a repeat within alice's own runs. Both effects have to
    // come out the same in any order.
    runs.push_back({"carol", "carol/copy.rec", kScored, 102, 1549, 1});
    runs.push_back({"alice", "alice/again.rec", kScored, 102, 1549, 1});
    const std::vector<Row> expected = RankedRows(runs);
    // Starts from path order, which differs from the order behind the expected rows; the paths are
    // all different, so the sort has one outcome.
    std::sort(runs.begin(), runs.end(),
              [](const PlayerRun& a, const PlayerRun& b) { return a.path < b.path; });
    for (int turn = 0; turn < 40; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_EQ(RankedRows(runs), expected);
        // Uses the same comparison as the sort. A single step mostly disturbs the end of the list,
        // so the rotation below, by 0 to 4 of the 14 runs, brings other runs to the front. Nothing
        // is random, so a failing turn fails again.
        std::next_permutation(runs.begin(), runs.end(), [](const PlayerRun& a, const PlayerRun& b) {
            return a.path < b.path;
        });
        std::rotate(runs.begin(), runs.begin() + turn % 5, runs.end());
    }
}

// In the second case alice's mark names run1 although her best run is run2: copies are looked for
// among all of a player's runs, not just the one shown.
TEST(PlayerStandings, TheSameBytesCountOnceForOnePlayerAndAreMarkedAcrossPlayers) {
    const struct {
        const char* what;
        std::vector<PlayerRun> runs;
        std::vector<Row> rows;
    } cases[] = {
        {"one player's bytes twice: one run, by the first path",
         {{"alice", "alice/b.rec", kScored, 102, 1549, 1},
          {"alice", "alice/a.rec", kScored, 102, 1549, 1}},
         {{"1", "alice", 1, "alice/a.rec", ""}}},
        {"two players' bytes alike: both marked, both kept",
         {{"alice", "alice/run1.rec", kScored, 102, 1549, 1},
          {"alice", "alice/run2.rec", kScored, 102, 1234, 2},
          {"carol", "carol/run1.rec", kOutside, std::nullopt, 686, 3},
          {"carol", "carol/run2.rec", kScored, 102, 1549, 1}},
         {{"1", "alice", 2, "alice/run2.rec", "alice/run1.rec = carol/run2.rec"},
          {"2", "carol", 2, "carol/run2.rec", "carol/run2.rec = alice/run1.rec"}}},
        {"three players, and a copy a player sent twice",
         {{"bob", "bob/x.rec", kWrong, std::nullopt, 1549, 7},
          {"alice", "alice/b.rec", kWrong, std::nullopt, 1549, 7},
          {"alice", "alice/a.rec", kWrong, std::nullopt, 1549, 7},
          {"carol", "carol/c.rec", kWrong, std::nullopt, 1549, 7},
          {"carol", "carol/d.rec", kWrong, std::nullopt, 1549, 8}},
         {{"", "alice", 1, "alice/a.rec", "alice/a.rec = bob/x.rec; alice/a.rec = carol/c.rec"},
          {"", "bob", 1, "bob/x.rec", "bob/x.rec = alice/a.rec; bob/x.rec = carol/c.rec"},
          {"", "carol", 2, "carol/c.rec", "carol/c.rec = alice/a.rec; carol/c.rec = bob/x.rec"}}},
        {"runs not read are never the same",
         {{"alice", "alice/gone.rec", kRefused, std::nullopt, std::nullopt, std::nullopt},
          {"alice", "alice/gone2.rec", kRefused, std::nullopt, std::nullopt, std::nullopt},
          {"bob", "bob/gone.rec", kRefused, std::nullopt, std::nullopt, std::nullopt}},
         {{"", "alice", 2, "alice/gone.rec", ""}, {"", "bob", 1, "bob/gone.rec", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(RankedRows(c.runs), ::testing::ElementsAreArray(c.rows));
    }
}

// Each copy is told once, when it arrives, naming the first runs with its bytes.
TEST(PlayerStandings, AddTellsOfTheOtherPlayersWithTheSameBytes) {
    PlayerStandings standings;
    const auto add = [&](std::string player, std::string path, int bytes) {
        // This run ends with the call while the standings live on and name its path in later
        // calls, so they must not depend on its strings.
        const PlayerRun run{std::move(player), std::move(path), kScored, 102, 1549, bytes};
        const SameRecordings same = standings.add(run.player, RecordOf(run, 0));
        std::vector<std::string> told;
        for (const SameRecordings::Run& other : same.named) {
            told.push_back(std::string(other.player) + ":" + std::string(other.path));
        }
        // The count goes last, after the names, so a result of "0" alone means that nobody else
        // has these bytes or that this player had already sent them.
        told.push_back(std::to_string(same.count));
        return told;
    };
    using ::testing::ElementsAre;
    EXPECT_THAT(add("alice", "alice/1.rec", 1), ElementsAre("0"));
    EXPECT_THAT(add("carol", "carol/1.rec", 1), ElementsAre("alice:alice/1.rec", "1"));
    EXPECT_THAT(add("carol", "carol/2.rec", 1), ElementsAre("0"));
    EXPECT_THAT(add("bob", "bob/1.rec", 1),
                ElementsAre("alice:alice/1.rec", "carol:carol/1.rec", "2"));
    EXPECT_THAT(add("bob", "bob/2.rec", 2), ElementsAre("0"));
    EXPECT_THAT(add("dave", "dave/1.rec", 1),
                ElementsAre("alice:alice/1.rec", "carol:carol/1.rec", "bob:bob/1.rec", "3"));
    // Four other players have the bytes by now, but the names stop at three; the count still tells
    // the full number.
    EXPECT_THAT(add("erin", "erin/1.rec", 1),
                ElementsAre("alice:alice/1.rec", "carol:carol/1.rec", "bob:bob/1.rec", "4"));
    EXPECT_EQ(standings.playerCount(), 5u);
}

// A recording passed around among many players: each row names the first few copies and
// counts the rest, so that the marks grow with the players, not with their square.
TEST(PlayerStandings, ManyCopiesAreNamedFirstAndCountedAfter) {
    std::vector<PlayerRun> runs;
    for (const char* player : {"p1", "p2", "p3", "p4", "p5", "p6"}) {
        runs.push_back({player, std::string(player) + "/x.rec", kScored, 102, 1549, 1});
    }
    const std::vector<Row> rows = RankedRows(runs);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].sameAs,
              "p1/x.rec = p2/x.rec; p1/x.rec = p3/x.rec; p1/x.rec = p4/x.rec; "
              "p1/x.rec = 2 more players");
    // A player is left out of their own list: p4 names p1 to p3, and p5 and p6 are the 2 more.
    EXPECT_EQ(rows[3].sameAs,
              "p4/x.rec = p1/x.rec; p4/x.rec = p2/x.rec; p4/x.rec = p3/x.rec; "
              "p4/x.rec = 2 more players");
    // Down to four players, each has three others, which just fit the names, so no count follows.
    runs.pop_back();
    runs.pop_back();
    EXPECT_EQ(RankedRows(runs)[0].sameAs,
              "p1/x.rec = p2/x.rec; p1/x.rec = p3/x.rec; p1/x.rec = p4/x.rec");
    runs.push_back({"p5", "p5/x.rec", kScored, 102, 1549, 1});
    EXPECT_EQ(RankedRows(runs)[4].sameAs,
              "p5/x.rec = p1/x.rec; p5/x.rec = p2/x.rec; p5/x.rec = p3/x.rec; "
              "p5/x.rec = 1 more player");
}

}  // namespace
}  // namespace zelvan::standings_test
