// The value behind the lines: what a view needs that the lines do not say (why a path was
// refused, which reading could not open the file) and the numbers themselves.

#include "analysis/recording_analysis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/analysis/analysis_fixtures.h"
#include "tests/support/recording_bytes.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

using analysis_test::FinishedRun;
using analysis_test::WithoutCountingBlocks;
using testing::RecordingBytes;
using testing::RecordingPlan;
using testing::TempDir;
using testing::Utf16Path;

RunResult Time(std::uint32_t seconds, std::uint32_t hundredths) {
    RunResult result;
    result.seconds = seconds;
    result.hundredths = hundredths;
    return result;
}

TEST(RecordingAnalysis, RefusedPathSaysWhichTestRefusedItAndNothingIsRead) {
    TempDir dir;
    const auto bytes = RecordingBytes(FinishedRun(1537));
    dir.write("run.rec", bytes);
    dir.write("run.Rec", bytes);
    std::filesystem::create_directory(dir.path() / "runs.rec");
    const std::u16string base = Utf16Path(dir.path()) + u"/";
    const struct {
        std::u16string path;
        Acceptance acceptance;
    } cases[] = {
        {base + u"run.rec", Acceptance::accepted},
        {base + u"run.Rec", Acceptance::noRecordingMark},
        {base + u"runs.rec", Acceptance::noFile},  // a folder
        {base + u"missing.rec", Acceptance::noFile},
        {u"", Acceptance::noFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        const RecordingAnalysis analysis = AnalyzeRecording(c.path, Utf8CodePage());
        EXPECT_EQ(analysis.acceptance, c.acceptance);
        if (c.acceptance == Acceptance::accepted) {
            continue;
        }
        EXPECT_EQ(analysis.verdict, Verdict::refused);
        EXPECT_EQ(analysis.levelNameOpening, Opening::notTried);
        EXPECT_EQ(analysis.resultOpening, Opening::notTried);
        EXPECT_EQ(analysis.pointsOpening, Opening::notTried);
        EXPECT_EQ(analysis.levelName, u"");
        EXPECT_EQ(analysis.result, RunResult{});
        EXPECT_EQ(analysis.points, std::nullopt);
        EXPECT_FALSE(CouldNotOpen(analysis));
    }
}

TEST(RecordingAnalysis, HoldsWhatTheReadersGaveAndTheVerdict) {
    RecordingPlan apples;
    apples.events = {{1.0, 0}, {2.0, 0}, {3.0, 0}, {9.0, 4}};
    RecordingPlan unfinished;
    unfinished.events = {{1.0, 3}, {2.0, 5}};
    RunResult threeApples;
    threeApples.apples = 3;

    const struct {
        const char* name;
        RecordingPlan plan;
        std::u16string levelName;
        RunResult result;
        Verdict verdict;
        std::optional<std::uint32_t> points;
    } cases[] = {
        {"scoring", FinishedRun(1537), u"QWQUU001.LEV", Time(15, 37), Verdict::scored, 100},
        {"empty result", unfinished, u"QWQUU001.LEV", {}, Verdict::scored, 100},
        {"wrong level", FinishedRun(1537, "X.LEV"), u"X.LEV", Time(15, 37), Verdict::wrongLevel,
         std::nullopt},
        {"outside window", FinishedRun(2001), u"QWQUU001.LEV", Time(20, 1),
         Verdict::timeOutsideWindow, std::nullopt},
        {"apples", apples, u"QWQUU001.LEV", threeApples, Verdict::timeOutsideWindow, std::nullopt},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.write("run.rec", WithoutCountingBlocks(RecordingBytes(c.plan)));
        const RecordingAnalysis analysis = AnalyzeRecording(Utf16Path(path), Utf8CodePage());
        EXPECT_EQ(analysis.acceptance, Acceptance::accepted);
        EXPECT_EQ(analysis.levelName, c.levelName);
        EXPECT_EQ(analysis.result, c.result);
        EXPECT_EQ(analysis.verdict, c.verdict);
        EXPECT_EQ(analysis.points, c.points);
        // The points are read only for a run that passed both verdicts.
        EXPECT_EQ(analysis.pointsOpening, c.points ? Opening::opened : Opening::notTried);
        EXPECT_FALSE(CouldNotOpen(analysis));
    }
}

// Each reading opens the file by itself, so the file can go between two of them; the analysis
// says which ones found it gone, while its values stay what those readers give for such a file.
// The progress runs between the readings, which makes it the place to take the file away, and
// shows that each part is told before the next reading starts.
TEST(RecordingAnalysis, TellsWhichReadingCouldNotOpenTheFile) {
    const struct {
        const char* name;
        std::optional<ReportLine> removeAfter;
        Opening levelName;
        Opening result;
        Opening points;
        Verdict verdict;
        std::optional<std::uint32_t> score;
    } cases[] = {
        {"all there", std::nullopt, Opening::opened, Opening::opened, Opening::opened,
         Verdict::scored, 100},
        // The empty result passes the time verdict, so the points are tried too.
        {"gone after the level", ReportLine::level, Opening::opened, Opening::failed,
         Opening::failed, Verdict::scored, 0},
        {"gone after the result", ReportLine::time, Opening::opened, Opening::opened,
         Opening::failed, Verdict::scored, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path =
            dir.write("run.rec", WithoutCountingBlocks(RecordingBytes(FinishedRun(1537))));
        const Utf8CodePage codePage;
        std::vector<ReportLine> told;
        const RecordingAnalysis analysis = AnalyzeRecording(
            Utf16Path(path), codePage, [&](ReportLine line, const RecordingAnalysis& sofar) {
                told.push_back(line);
                if (line == ReportLine::level) {
                    EXPECT_EQ(sofar.resultOpening, Opening::notTried);
                }
                if (line == ReportLine::time) {
                    EXPECT_EQ(sofar.pointsOpening, Opening::notTried);
                }
                if (c.removeAfter == line) {
                    std::filesystem::remove(path);
                }
            });
        EXPECT_EQ(told, (std::vector{ReportLine::level, ReportLine::time, ReportLine::points}));
        EXPECT_EQ(analysis.levelNameOpening, c.levelName);
        EXPECT_EQ(analysis.resultOpening, c.result);
        EXPECT_EQ(analysis.pointsOpening, c.points);
        EXPECT_EQ(analysis.verdict, c.verdict);
        EXPECT_EQ(analysis.points, c.score);
        EXPECT_EQ(CouldNotOpen(analysis), c.result == Opening::failed ||
                                              c.levelName == Opening::failed ||
                                              c.points == Opening::failed);
    }
}

}  // namespace
}  // namespace zelvan
