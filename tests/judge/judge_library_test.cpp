// The judge library's parts where a direct test is sharper than running the command: reading
// a report back into a record, folder walking and named paths that cannot be
// read or examined (which permissions cannot arrange for root), the summary and the progress
// meter.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "judge/collect_recordings.h"
#include "judge/judge_command.h"
#include "judge/judge_record.h"
#include "judge/judge_summary.h"
#include "judge/progress_meter.h"
#include "platform/code_page.h"
#include "tests/judge/judge_fixture.h"

namespace zelvan::judge_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(MakeJudgeRecord, ReadsTheVerdictBackFromThePointsLine) {
    const struct {
        const char16_t* levelLine;
        const char16_t* timeLine;
        const char16_t* pointsLine;
        const char* level;
        const char* result;
        std::optional<std::uint64_t> hundredths;
        std::optional<std::uint32_t> apples;
        std::optional<std::uint32_t> points;
        Verdict verdict;
    } cases[] = {
        {u"Level: QWQUU001.LEV", u"Time:      0:15,49", u"Points: 102", "QWQUU001.LEV", "0:15,49",
         1549, std::nullopt, 102, Verdict::scored},
        // A zero score is a score, not a refusal; the empty result has no numbers.
        {u"Level: QWQUU001.LEV", u"Time:             ", u"Points: 0", "QWQUU001.LEV", "",
         std::nullopt, std::nullopt, 0, Verdict::scored},
        {u"Level: qwquu001.lev", u"Time:     2 apples", u"Points: ERROR: WRONG LEVEL! NO POINTS!",
         "qwquu001.lev", "2 apples", std::nullopt, 2, std::nullopt, Verdict::wrongLevel},
        // An accepted file that could not be read: empty name, empty result, wrong level.
        {u"Level: ", u"Time:             ", u"Points: ERROR: WRONG LEVEL! NO POINTS!", "", "",
         std::nullopt, std::nullopt, std::nullopt, Verdict::wrongLevel},
        {u"Level: QWQUU001.LEV", u"Time:   1:00:00,00",
         u"Points: ERROR: Time has to be between 10 and 20 seconds! NO POINTS!", "QWQUU001.LEV",
         "1:00:00,00", 360000, std::nullopt, std::nullopt, Verdict::timeOutsideWindow},
        {u"Level: ", u"Time: ", u"Points: ", "", "", std::nullopt, std::nullopt, std::nullopt,
         Verdict::refused},
        // Inner blanks of a level name stay; only the result's padding goes.
        {u"Level: A B\tC", u"Time: 100:00:00,00", u"Points: 150", "A B\tC", "100:00:00,00",
         36000000, std::nullopt, 150, Verdict::scored},
    };
    const Utf8CodePage utf8;
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8.narrow(c.pointsLine));
        const JudgeRecord record =
            MakeJudgeRecord("p.rec", {c.levelLine, c.timeLine, c.pointsLine}, utf8, 7);
        EXPECT_EQ(record.path, "p.rec");
        EXPECT_EQ(record.sequence, 7u);
        EXPECT_EQ(record.level, c.level);
        EXPECT_EQ(ResultWithoutPadding(record), c.result);
        EXPECT_EQ(record.hundredths, c.hundredths);
        EXPECT_EQ(record.apples, c.apples);
        EXPECT_EQ(record.points, c.points);
        EXPECT_EQ(record.verdict, c.verdict);
        // The compact record still gives the window's three lines back exactly.
        EXPECT_EQ(LevelLine(record), utf8.narrow(c.levelLine));
        EXPECT_EQ(TimeLine(record), utf8.narrow(c.timeLine));
        EXPECT_EQ(PointsLine(record), utf8.narrow(c.pointsLine));
    }
}

TEST(MakeJudgeRecord, LevelNamesOutsideAsciiComeOutAsUtf8) {
    const Utf8CodePage utf8;
    const JudgeRecord record =
        MakeJudgeRecord("p.rec",
                        {u"Level: \u00e9t\u00e9\uFFFD", u"Time:             ",
                         u"Points: ERROR: WRONG LEVEL! NO POINTS!"},
                        utf8);
    EXPECT_EQ(record.level, "\xc3\xa9t\xc3\xa9\xef\xbf\xbd");
}

std::vector<std::string> PathsOf(const CollectedPaths& collected) {
    std::vector<std::string> paths;
    for (const JudgeInput& input : collected.inputs) {
        paths.push_back(PathBytes(input.path));
    }
    return paths;
}

std::vector<std::string> ProblemsOf(const CollectedPaths& collected) {
    std::vector<std::string> problems;
    for (const PathProblem& problem : collected.problems) {
        problems.push_back(PathBytes(problem.path) + ": " + problem.message);
    }
    return problems;
}

TEST(CollectRecordings, UnreadableFolderIsAProblemAndTheWalkGoesOn) {
    const testing::TempDir temp;
    const std::string bytes = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
    temp.write("runs/a.rec", bytes);
    temp.write("runs/locked/b.rec", bytes);
    temp.write("runs/z/c.rec", bytes);
    const std::string runs = temp.utf8Path() + Native("/runs");
    FileSystemView files;
    files.list = [&](const std::filesystem::path& folder) {
        if (PathBytes(folder.native()) == runs + Native("/locked")) {
            FolderListing listing;
            listing.error = "Permission denied";
            return listing;
        }
        return ListFolder(folder);
    };
    const Utf8CodePage utf8;
    const CollectedPaths collected = CollectRecordings({PathFromBytes(runs)}, utf8, files);
    EXPECT_THAT(PathsOf(collected),
                ElementsAre(runs + Native("/a.rec"), runs + Native("/z/c.rec")));
    EXPECT_THAT(ProblemsOf(collected),
                ElementsAre(runs + Native("/locked: cannot read folder: Permission denied")));
}

TEST(CollectRecordings, SortsByPathBytesAcrossFoldersAndKeepsArgumentOrder) {
    const testing::TempDir temp;
    const std::string bytes = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
    // No two names differ only in case: on Windows they would be one file. U+FF5E comes before
    // U+1F600 in UTF-8, though not in UTF-16 code units.
    const std::string fullwidthTilde = "\xEF\xBD\x9E.rec";
    const std::string grin = "\xF0\x9F\x98\x80.rec";
    for (const std::string& name :
         {std::string("r/b.rec"), std::string("r/a/z.rec"), std::string("r/a-b.rec"),
          std::string("r/C.REC"), std::string("r/x.rec.bak"), "r/" + grin, "r/" + fullwidthTilde}) {
        temp.write(name, bytes);
    }
    const Utf8CodePage utf8;
    // A trailing slash on the folder does not double the separator.
    const std::string r = temp.utf8Path() + Native("/r/");
    const CollectedPaths collected =
        CollectRecordings({PathFromBytes(r), "given.rec", PathFromBytes(r + "b.rec")}, utf8);
    ASSERT_THAT(PathsOf(collected), ElementsAre(r + "C.REC", r + "a-b.rec", r + Native("a/z.rec"),
                                                r + "b.rec", r + "x.rec.bak", r + fullwidthTilde,
                                                r + grin, "given.rec", r + "b.rec"));
    // A named path that is not there is still judged, and reported.
    EXPECT_THAT(ProblemsOf(collected), ElementsAre("given.rec: no such file or folder"));
    EXPECT_EQ(PathText(collected.inputs[7].path, utf8), u"given.rec");
}

TEST(CollectRecordings, WalkGoesByTheFileNameNotTheFoldersAboveIt) {
    const testing::TempDir temp;
    const std::string bytes = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
    for (const char* name : {"cup.records/alice/notes.txt", "cup.records/alice/run.rec",
                             "cup.records/alice/run.Rec", "cup.records/bob.rec/data.bin",
                             "cup.records/bob.rec/RUN.REC", "cup.records/carol/x.rec.bak"}) {
        temp.write(name, bytes);
    }
    temp.makeFolder("cup.records/dave/folder.rec");  // a folder is walked, never judged
    const Utf8CodePage utf8;
    const std::string cup = temp.utf8Path() + Native("/cup.records");
    const CollectedPaths collected = CollectRecordings({PathFromBytes(cup)}, utf8);
    EXPECT_THAT(PathsOf(collected),
                ElementsAre(cup + Native("/alice/run.rec"), cup + Native("/bob.rec/RUN.REC"),
                            cup + Native("/carol/x.rec.bak")));
    EXPECT_TRUE(collected.problems.empty());
}

// What cannot be examined is judged as given (the analysis refuses it) and reported, so the
// output still has its record; root cannot be denied a look, so the refusal is put in here.
TEST(CollectRecordings, NamedPathsThatAreMissingOrCannotBeExaminedAreReportedAndKept) {
    FileSystemView files;
    files.examine = [](const std::filesystem::path& path) -> PathStatus {
        const std::string name = PathBytes(path.native());
        if (name == "hidden/run.rec") {
            return {PathKind::unknown, "Permission denied"};
        }
        if (name == "gone.rec") {
            return {PathKind::missing, {}};
        }
        return {PathKind::other, {}};
    };
    files.list = [](const std::filesystem::path&) { return FolderListing{true, {}, {}}; };
    const Utf8CodePage utf8;
    const CollectedPaths collected =
        CollectRecordings({"hidden/run.rec", "gone.rec", "there.rec"}, utf8, files);
    EXPECT_THAT(PathsOf(collected), ElementsAre("hidden/run.rec", "gone.rec", "there.rec"));
    EXPECT_THAT(ProblemsOf(collected),
                ElementsAre("hidden/run.rec: cannot examine: Permission denied",
                            "gone.rec: no such file or folder"));
}

// A name that cannot reach the analysis unchanged, found in a walk or named: on POSIX systems
// these bytes are not UTF-8; on Windows they stand for a lone surrogate, which the existence
// test refuses. Either way the name is reported, by its escaped bytes, never dropped.
TEST(CollectRecordings, NamesTheAnalysisCannotTakeAreReportedNotDropped) {
    const testing::TempDir temp;
    temp.write("cup/fine.rec", RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
    const std::string odd = "run\xED\xA0\x80.rec";
    FileSystemView files;
    files.list = [&](const std::filesystem::path& folder) {
        FolderListing listing = ListFolder(folder);
        listing.entries.push_back({PathFromBytes(odd), false});
        return listing;
    };
    const std::string cup = temp.utf8Path() + Native("/cup");
    const CollectedPaths collected =
        CollectRecordings({PathFromBytes(cup), PathFromBytes(odd)}, *ReadSystemCodePage(), files);
    EXPECT_THAT(PathsOf(collected), ElementsAre(cup + Native("/fine.rec")));
    ASSERT_EQ(collected.problems.size(), 2u);
    EXPECT_EQ(PathBytes(collected.problems[0].path), cup + Native("/") + odd);
    EXPECT_EQ(PathBytes(collected.problems[1].path), odd);
    for (const PathProblem& problem : collected.problems) {
        EXPECT_THAT(problem.message, HasSubstr("not judged"));
    }

    const std::vector<const char*> argv{"zelvan-judge", odd.c_str()};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunJudge(static_cast<int>(argv.size()), argv.data(), out, err, false), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_THAT(err.str(), ::testing::StartsWith(
                               "zelvan-judge: run\\xED\\xA0\\x80.rec: the name is not valid"));
}

TEST(SummaryLine, NamesEveryVerdictAndTheReportedPaths) {
    VerdictTally tally;
    EXPECT_EQ(SummaryLine(tally, 0),
              "zelvan-judge: 0 recordings judged: 0 scored, 0 refused, 0 wrong level, 0 time "
              "outside window");
    tally.count(Verdict::wrongLevel);
    EXPECT_EQ(SummaryLine(tally, 1),
              "zelvan-judge: 1 recording judged: 0 scored, 0 refused, 1 wrong level, 0 time "
              "outside window; 1 path reported above");
    for (const Verdict verdict : {Verdict::scored, Verdict::scored, Verdict::refused,
                                  Verdict::timeOutsideWindow, Verdict::scored}) {
        tally.count(verdict);
    }
    EXPECT_EQ(SummaryLine(tally, 2),
              "zelvan-judge: 6 recordings judged: 3 scored, 1 refused, 1 wrong level, 1 time "
              "outside window; 2 paths reported above");
}

// The summary comes on its own when stderr is a terminal, and on request otherwise.
TEST(RunJudge, SummaryWhenStderrIsATerminalOrAskedFor) {
    const testing::TempDir temp;
    temp.write("runs/a.rec", RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
    const std::string runs = temp.utf8Path() + "/runs";
    const std::string summary =
        "zelvan-judge: 1 recording judged: 1 scored, 0 refused, 0 wrong level, 0 time outside "
        "window\n";
    const struct {
        bool terminal;
        bool asked;
        std::string err;
    } cases[] = {
        {false, false, ""},
        {true, false, summary},
        {false, true, summary},
        {true, true, summary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "terminal " << c.terminal << ", asked " << c.asked);
        std::vector<const char*> argv{"zelvan-judge", "--format", "csv", runs.c_str()};
        if (c.asked) {
            argv.push_back("--summary");
        }
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunJudge(static_cast<int>(argv.size()), argv.data(), out, err, c.terminal), 0);
        EXPECT_EQ(err.str(), c.err);
        EXPECT_THAT(out.str(), HasSubstr(",102,scored\r\n"));
    }
}

TEST(ProgressMeter, OverwritesOneLineAndWipesIt) {
    std::ostringstream err;
    {
        ProgressMeter meter(err, 300, true);
        for (int i = 0; i < 300; ++i) {
            meter.advance();
        }
        meter.finish();
    }
    const std::string text = err.str();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_THAT(text, HasSubstr("\rzelvan-judge: judged 1 of 300"));
    EXPECT_THAT(text, HasSubstr("judged 300 of 300"));
    const std::string widest = "zelvan-judge: judged 300 of 300";
    EXPECT_THAT(text, ::testing::EndsWith("\r" + std::string(widest.size(), ' ') + "\r"));
    // About a hundred redraws, not one per recording.
    EXPECT_LE(std::count(text.begin(), text.end(), '\r'), 2 * 110);
}

TEST(ProgressMeter, DisabledWritesNothing) {
    std::ostringstream err;
    {
        ProgressMeter meter(err, 1000, false);
        meter.advance();
    }
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace zelvan::judge_test
