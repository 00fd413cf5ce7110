// An organiser's batch: players in folders, judged, read back the way a spreadsheet reads it,
// and ranked.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/judge/judge_fixture.h"
#include "tests/support/csv_reader.h"
#include "tests/support/recording_bytes.h"
#include "tests/support/sparse_file.h"

namespace zelvan::judge_test {
namespace {

using testing::CsvRow;
using testing::ReadCsv;

using Row = std::vector<std::string>;

// cup/
//   alice/run1.rec    102 points in 0:15,49
//   alice/run2.rec    102 points in 0:12,34: the same points, a better time
//   alice/notes.txt   not a recording: never judged in a walk
//   bob/run1.rec      102 points in 0:15,49: an exact tie with alice/run1.rec
//   bob/run2.rec      the level name in lower case: wrong level
//   bob/run3.Rec      no ".rec" or ".REC": skipped in a walk, refused when named
//   carol/run1.rec    0:06,86: time outside the window
//   carol/run2.rec    100 points in 0:15,49
//   dave/empty.rec    no events: the empty result, which scores 102 with no time
class CompetitionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const double slow = testing::TimeForHundredths(1549);
        temp_.write("cup/alice/run1.rec", RecordingBytes("QWQUU001.LEV", {{slow, 0}}));
        temp_.write("cup/alice/run2.rec",
                    RecordingBytes("QWQUU001.LEV", {{testing::TimeForHundredths(1234), 0}}));
        temp_.write("cup/alice/notes.txt", "remember: 0:12,34");
        temp_.write("cup/bob/run1.rec", RecordingBytes("QWQUU001.LEV", {{slow, 0}}));
        temp_.write("cup/bob/run2.rec", RecordingBytes("qwquu001.lev", {{slow, 0}}));
        temp_.write("cup/bob/run3.Rec", RecordingBytes("QWQUU001.LEV", {{slow, 0}}));
        temp_.write("cup/carol/run1.rec",
                    RecordingBytes("QWQUU001.LEV", {{testing::TimeForHundredths(686), 0}}));
        temp_.write("cup/carol/run2.rec", RecordingBytes("QWQUU001.LEV", {{slow, 0}}, 0));
        temp_.write("cup/dave/empty.rec", RecordingBytes("QWQUU001.LEV", {}));
    }

    ProcessResult judge(std::vector<std::string> options) const {
        options.insert(options.end(), {"cup", Native("cup/bob/run3.Rec")});
        return RunJudgeProcess(options, temp_.utf8Path());
    }

    testing::TempDir temp_;
};

Row Header() {
    return {"path", "level", "result", "hundredths", "apples", "points", "verdict"};
}

// The rows with their paths as this system spells them.
std::vector<Row> WithNativePaths(std::vector<Row> rows, std::size_t pathColumn) {
    for (Row& row : rows) {
        row[pathColumn] = Native(row[pathColumn]);
    }
    return rows;
}

// path, level, result, hundredths, apples, points, verdict, in the order of judging.
std::vector<Row> Judged() {
    return WithNativePaths(
        {
            {"cup/alice/run1.rec", "QWQUU001.LEV", "0:15,49", "1549", "", "102", "scored"},
            {"cup/alice/run2.rec", "QWQUU001.LEV", "0:12,34", "1234", "", "102", "scored"},
            {"cup/bob/run1.rec", "QWQUU001.LEV", "0:15,49", "1549", "", "102", "scored"},
            {"cup/bob/run2.rec", "qwquu001.lev", "0:15,49", "1549", "", "", "wrong level"},
            {"cup/carol/run1.rec", "QWQUU001.LEV", "0:06,86", "686", "", "", "time outside window"},
            {"cup/carol/run2.rec", "QWQUU001.LEV", "0:15,49", "1549", "", "100", "scored"},
            {"cup/dave/empty.rec", "QWQUU001.LEV", "", "", "", "102", "scored"},
            {"cup/bob/run3.Rec", "", "", "", "", "", "refused"},
        },
        0);
}

// place, then the columns above: points high to low, then time, no time after any time, then
// the path; the exact tie shares place 2, so the next place is 4.
std::vector<Row> Standings() {
    return WithNativePaths(
        {
            {"1", "cup/alice/run2.rec", "QWQUU001.LEV", "0:12,34", "1234", "", "102", "scored"},
            {"2", "cup/alice/run1.rec", "QWQUU001.LEV", "0:15,49", "1549", "", "102", "scored"},
            {"2", "cup/bob/run1.rec", "QWQUU001.LEV", "0:15,49", "1549", "", "102", "scored"},
            {"4", "cup/dave/empty.rec", "QWQUU001.LEV", "", "", "", "102", "scored"},
            {"5", "cup/carol/run2.rec", "QWQUU001.LEV", "0:15,49", "1549", "", "100", "scored"},
            {"", "cup/carol/run1.rec", "QWQUU001.LEV", "0:06,86", "686", "", "",
             "time outside window"},
            {"", "cup/bob/run2.rec", "qwquu001.lev", "0:15,49", "1549", "", "", "wrong level"},
            {"", "cup/bob/run3.Rec", "", "", "", "", "", "refused"},
        },
        1);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the output does not end with a line end";
    return lines;
}

// The judged batch as a spreadsheet reads it, ranked and not; every other tabular format
// carries the same table (checked where the formats are written).
TEST_F(CompetitionTest, TablesReadBackAsJudgedAndRanked) {
    for (const bool ranked : {false, true}) {
        SCOPED_TRACE(ranked ? "ranked" : "not ranked");
        std::vector<std::string> options{"--format", "csv"};
        if (ranked) {
            options.push_back("--rank");
        }
        const ProcessResult result = judge(options);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");

        std::vector<Row> expected = ranked ? Standings() : Judged();
        Row header = Header();
        if (ranked) {
            header.insert(header.begin(), "place");
        }
        expected.insert(expected.begin(), header);
        const std::optional<std::vector<CsvRow>> rows = ReadCsv(result.out);
        ASSERT_TRUE(rows.has_value()) << "not RFC 4180: " << result.out;
        EXPECT_THAT(*rows, ::testing::ElementsAreArray(expected));
    }
}

// The default format, ranked: each recording's five lines start with the place.
TEST_F(CompetitionTest, RankedTextShowsPlacesAndTheWindowLines) {
    const ProcessResult result = judge({"--rank"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    std::vector<std::string> pathLines;
    for (std::size_t i = 0; i < lines.size(); i += 5) {
        pathLines.push_back(lines[i]);
    }
    EXPECT_THAT(pathLines, ::testing::ElementsAre(
                               Native("#1 cup/alice/run2.rec"), Native("#2 cup/alice/run1.rec"),
                               Native("#2 cup/bob/run1.rec"), Native("#4 cup/dave/empty.rec"),
                               Native("#5 cup/carol/run2.rec"), Native("#- cup/carol/run1.rec"),
                               Native("#- cup/bob/run2.rec"), Native("#- cup/bob/run3.Rec")));
}

TEST_F(CompetitionTest, SummaryCountsEveryVerdict) {
    for (const char* format : {"text", "csv"}) {
        SCOPED_TRACE(format);
        const ProcessResult result = judge({"--summary", "--rank", "--format", format});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err,
                  "zelvan-judge: 8 recordings judged: 5 scored, 1 refused, 1 wrong level, 1 time "
                  "outside window\n");
    }
}

// place, player, runs, then the best run's columns, and the same recordings: alice's run1 and
// bob's run1 are the same bytes, both kept; a player without a scoring run comes last.
TEST_F(CompetitionTest, ByPlayerRanksEachPlayersBestRun) {
    const ProcessResult result = RunJudgeProcess(
        {"--rank", "--by-player", "--format", "csv", "--summary", "cup"}, temp_.utf8Path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string alice1 = Native("cup/alice/run1.rec");
    const std::string bob1 = Native("cup/bob/run1.rec");
    const std::vector<Row> expected{
        {"place", "player", "runs", "path", "level", "result", "hundredths", "apples", "points",
         "verdict", "same_as"},
        {"1", "alice", "2", Native("cup/alice/run2.rec"), "QWQUU001.LEV", "0:12,34", "1234", "",
         "102", "scored", alice1 + " = " + bob1},
        {"2", "bob", "2", bob1, "QWQUU001.LEV", "0:15,49", "1549", "", "102", "scored",
         bob1 + " = " + alice1},
        {"3", "dave", "1", Native("cup/dave/empty.rec"), "QWQUU001.LEV", "", "", "", "102",
         "scored", ""},
        {"4", "carol", "2", Native("cup/carol/run2.rec"), "QWQUU001.LEV", "0:15,49", "1549", "",
         "100", "scored", ""},
    };
    const std::optional<std::vector<CsvRow>> rows = ReadCsv(result.out);
    ASSERT_TRUE(rows.has_value()) << result.out;
    EXPECT_THAT(*rows, ::testing::ElementsAreArray(expected));
    // The pair is told once, when its second run is met; it changes no exit status.
    EXPECT_EQ(result.err, "zelvan-judge: " + bob1 + ": the same recording as " + alice1 +
                              " (sent by alice); both are ranked, as the organiser decides\n"
                              "zelvan-judge: 7 recordings of 4 players judged: 5 scored, "
                              "0 refused, 1 wrong level, 1 time outside window\n");
}

// Players by a pattern over names in one folder, and by a pattern over paths named by
// themselves; a recording whose player cannot be told is ranked under its own path, and said.
TEST_F(CompetitionTest, ByPlayerFromAPattern) {
    const std::string fast =
        RecordingBytes("QWQUU001.LEV", {{testing::TimeForHundredths(1234), 0}});
    const std::string slow =
        RecordingBytes("QWQUU001.LEV", {{testing::TimeForHundredths(1549), 0}});
    temp_.write("flat/alice_1.rec", slow);
    temp_.write("flat/alice_2.rec",
                RecordingBytes("QWQUU001.LEV", {{testing::TimeForHundredths(686), 0}}));
    temp_.write("flat/bob_1.rec",
                RecordingBytes("qwquu001.lev", {{testing::TimeForHundredths(1549), 0}}));
    temp_.write("flat/loose.rec", fast);
    temp_.write("list.txt", Native("cup/carol/run2.rec") + "\n");
#ifdef _WIN32
    const char* pattern = "^(?:cup\\\\)?([^_\\\\]+)[_\\\\]";
#else
    const char* pattern = "^(?:cup/)?([^_/]+)[_/]";
#endif
    const ProcessResult result =
        RunJudgeProcess({"--rank", "--by-player", "--player-from", pattern, "--format", "tsv",
                         "flat", "--files-from", "list.txt"},
                        temp_.utf8Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out,
              "place\tplayer\truns\tpath\tlevel\tresult\thundredths\tapples\tpoints\tverdict\t"
              "same_as\n" +
                  NativeEscaped("1\tflat/loose.rec\t1\tflat/loose.rec\tQWQUU001.LEV\t0:12,34\t1234"
                                "\t\t102\tscored\t\n"
                                "2\talice\t2\tflat/alice_1.rec\tQWQUU001.LEV\t0:15,49\t1549\t\t102"
                                "\tscored\t\n"
                                "3\tcarol\t1\tcup/carol/run2.rec\tQWQUU001.LEV\t0:15,49\t1549\t\t"
                                "100\tscored\t\n"
                                "\tbob\t1\tflat/bob_1.rec\tqwquu001.lev\t0:15,49\t1549\t\t\twrong "
                                "level\t\n"));
    EXPECT_EQ(result.err, "zelvan-judge: " + Native("flat/loose.rec") +
                              ": --player-from finds no player in its path; ranked under its own "
                              "path\n");
}

// A file of a few bytes can claim any number of holes for nothing; hashing them all would keep
// the batch busy for as long as reading that many bytes. Such a recording is judged, said to
// have no fingerprint (exit status 1), and compared with no other; the rest keep theirs.
TEST_F(CompetitionTest, ARecordingOfLargeHolesIsJudgedWithoutAFingerprint) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows reads holes as zeros, like any data: there are none to skip";
#else
    const std::string bytes =
        RecordingBytes("QWQUU001.LEV", {{testing::TimeForHundredths(1549), 0}});
    const std::filesystem::path sparse = temp_.path() / "cup" / "mallory" / "run1.rec";
    std::filesystem::create_directories(sparse.parent_path());
    const std::vector<testing::FilePiece> pieces{
        {0,
         std::vector<std::byte>(reinterpret_cast<const std::byte*>(bytes.data()),
                                reinterpret_cast<const std::byte*>(bytes.data()) + bytes.size())}};
    if (!testing::WriteSparseFile(sparse, std::uint64_t{256} << 20, pieces) ||
        !testing::HasHoles(sparse)) {
        GTEST_SKIP() << "this file system makes no holes";
    }
    const ProcessResult result = RunJudgeProcess(
        {"--rank", "--by-player", "--sha256", "--format", "csv", "cup"}, temp_.utf8Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, ::testing::HasSubstr("zelvan-judge: " + Native("cup/mallory/run1.rec") +
                                                 ": no SHA-256 taken: more than 16 MiB"));
    const std::optional<std::vector<CsvRow>> rows = ReadCsv(result.out);
    ASSERT_TRUE(rows.has_value()) << result.out;
    ASSERT_EQ(rows->size(), 6U);
    for (const CsvRow& row : *rows) {
        SCOPED_TRACE(row[1]);
        const bool mallory = row[1] == "mallory";
        // place, player, runs, path, ..., verdict, sha256, same_as
        EXPECT_EQ(row[10].empty(), mallory);
        if (mallory) {
            EXPECT_EQ(row[2], "1");
        }
    }
#endif
}

// Without a pattern, a recording named by itself lies in no player's folder.
TEST_F(CompetitionTest, ByPlayerOfARecordingNamedByItself) {
    const ProcessResult result =
        RunJudgeProcess({"--rank", "--by-player", "--format", "tsv", Native("cup/alice/run1.rec")},
                        temp_.utf8Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out,
              "place\tplayer\truns\tpath\tlevel\tresult\thundredths\tapples\tpoints\tverdict\t"
              "same_as\n" +
                  NativeEscaped("1\tcup/alice/run1.rec\t1\tcup/alice/run1.rec\tQWQUU001.LEV\t"
                                "0:15,49\t1549\t\t102\tscored\t\n"));
    EXPECT_THAT(result.err, ::testing::HasSubstr("no player: named by itself"));
    EXPECT_THAT(result.err, ::testing::HasSubstr("--player-from"));
}

// The example cup that ships with the command, as an organiser runs it: alice first, carol
// second, bob without a place, and alice's run1 marked as the very recording of carol's run2.
TEST(ExampleCup, ByPlayerGivesEachPlayerOneRowAndMarksTheCopy) {
    const ProcessResult result = RunJudgeProcess(
        {"--rank", "--by-player", "--format", "tsv", "--sha256", "cup"}, ZELVAN_JUDGE_EXAMPLES);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string alice1 = NativeEscaped("cup/alice/run1.rec");
    const std::string carol2 = NativeEscaped("cup/carol/run2.rec");
    // The digests as sha256sum gives them.
    const std::string copy = "a68f91032e1fc4e8f4cf87ea5cdb349662a6e32a9f6cad680cca79cea1f99ecf";
    EXPECT_EQ(result.out,
              "place\tplayer\truns\tpath\tlevel\tresult\thundredths\tapples\tpoints\tverdict\t"
              "sha256\tsame_as\n"
              "1\talice\t2\t" +
                  NativeEscaped("cup/alice/run2.rec") +
                  "\tQWQUU001.LEV\t0:12,34\t1234\t\t100\tscored\t"
                  "80e5ebea4d539889608a849aa886fbc76d3352bc0f73bb3cd9e0e1bb17f4099f\t" +
                  alice1 + " = " + carol2 + "\n" + "2\tcarol\t2\t" + carol2 +
                  "\tQWQUU001.LEV\t0:15,49\t1549\t\t88\tscored\t" + copy + "\t" + carol2 + " = " +
                  alice1 + "\n" + "\tbob\t2\t" + NativeEscaped("cup/bob/run2.rec") +
                  "\tQWQUU001.LEV\t3 apples\t\t3\t\ttime outside window\t"
                  "a266a3134da91a6a340df56bd44d248036a62b7341b58913219650c86ff010bb\t\n");
}

}  // namespace
}  // namespace zelvan::judge_test
