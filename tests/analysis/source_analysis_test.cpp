// The analysis of one source: a file opened once, or bytes held in memory. It must judge the
// same bytes exactly as the analysis of a path does, and read nothing but its own source.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "analysis/analysis_lines.h"
#include "analysis/recording_analysis.h"
#include "platform/byte_source.h"
#include "platform/read_only_file.h"
#include "tests/analysis/analysis_fixtures.h"
#include "tests/support/recording_bytes.h"
#include "tests/support/sparse_file.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

using analysis_test::FinishedRun;
using testing::RecordingBuilder;
using testing::RecordingBytes;
using testing::RecordingPlan;
using testing::TempDir;
using testing::Utf16Path;

std::vector<std::byte> AsBytes(const std::vector<unsigned char>& bytes) {
    std::vector<std::byte> out(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[i] = std::byte{bytes[i]};
    }
    return out;
}

// What a view can show of an analysis: its lines and the values behind them.
void ExpectSameJudgement(const RecordingAnalysis& actual, const RecordingAnalysis& expected) {
    const Utf8CodePage utf8;
    EXPECT_EQ(actual.acceptance, expected.acceptance);
    EXPECT_EQ(actual.verdict, expected.verdict);
    EXPECT_EQ(actual.levelName, expected.levelName);
    EXPECT_EQ(actual.result, expected.result);
    EXPECT_EQ(actual.points, expected.points);
    EXPECT_EQ(actual.levelNameOpening, expected.levelNameOpening);
    EXPECT_EQ(actual.resultOpening, expected.resultOpening);
    EXPECT_EQ(actual.pointsOpening, expected.pointsOpening);
    EXPECT_EQ(LevelLine(actual, utf8), LevelLine(expected, utf8));
    EXPECT_EQ(TimeLine(actual, utf8), TimeLine(expected, utf8));
    EXPECT_EQ(PointsLine(actual, utf8), PointsLine(expected, utf8));
}

// Every verdict, and recordings cut short anywhere in the header and the event list: in memory
// and through a file opened once, the lines are those the path's analysis gives.
TEST(SourceAnalysis, JudgesTheBytesAsThePathsAnalysisDoes) {
    RecordingPlan apples;
    apples.events = {{1.0, 0}, {2.0, 0}, {9.0, 4}};
    RecordingPlan unfinished;
    unfinished.events = {{1.0, 3}};
    struct Case {
        std::string name;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases = {
        {"scoring", RecordingBytes(FinishedRun(1537))},
        {"wrong level", RecordingBytes(FinishedRun(1537, "X.LEV"))},
        {"outside the window", RecordingBytes(FinishedRun(2001))},
        {"apples", RecordingBytes(apples)},
        {"empty result", RecordingBytes(unfinished)},
        {"empty file", {}},
    };
    const std::vector<unsigned char> scoring = RecordingBytes(FinishedRun(1537));
    for (std::size_t length = 1; length < scoring.size(); length += 3) {
        cases.push_back(
            {"scoring run cut to " + std::to_string(length) + " bytes",
             std::vector<unsigned char>(scoring.begin(),
                                        scoring.begin() + static_cast<std::ptrdiff_t>(length))});
    }
    const TempDir dir;
    const Utf8CodePage utf8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.write("run.rec", c.bytes);
        const RecordingAnalysis byPath = AnalyzeRecording(Utf16Path(path), utf8);

        const std::vector<std::byte> bytes = AsBytes(c.bytes);
        MemoryByteSource memory(bytes);
        ExpectSameJudgement(AnalyzeRecordingFrom(memory, utf8), byPath);

        const std::unique_ptr<ReadOnlyFile> file = ReadOnlyFile::open(Utf16Path(path));
        ASSERT_NE(file, nullptr);
        ExpectSameJudgement(AnalyzeRecordingFrom(*file, utf8), byPath);
    }
}

// Once opened, the file is what is judged: its name may be given to another file or taken
// away between the readings, and every line still comes from the file that was opened.
TEST(SourceAnalysis, ReadsOnlyTheFileItWasGivenWhateverHappensToItsName) {
    const TempDir dir;
    const Utf8CodePage utf8;
    const auto path = dir.write("run.rec", RecordingBytes(FinishedRun(1537)));
    const auto other = dir.write("other.rec", RecordingBytes(FinishedRun(1999, "OTHER.LEV")));
    const auto away = dir.path() / "away.rec";
    const RecordingAnalysis original = AnalyzeRecording(Utf16Path(path), utf8);

    const std::unique_ptr<ReadOnlyFile> file = ReadOnlyFile::open(Utf16Path(path));
    ASSERT_NE(file, nullptr);
    std::vector<ReportLine> told;
    const RecordingAnalysis analysis =
        AnalyzeRecordingFrom(*file, utf8, [&](ReportLine line, const RecordingAnalysis&) {
            told.push_back(line);
            // Renamed away first: Windows renames nothing over a file that is open.
            std::error_code error;
            if (line == ReportLine::level) {
                std::filesystem::rename(path, away, error);
                if (!error) {
                    std::filesystem::rename(other, path, error);
                }
            } else if (line == ReportLine::time) {
                std::filesystem::remove(away, error);
            }
            EXPECT_FALSE(error) << error.message();
        });
    EXPECT_EQ(told, (std::vector{ReportLine::level, ReportLine::time, ReportLine::points}));
    ExpectSameJudgement(analysis, original);
    EXPECT_EQ(analysis.points, 100u);
}

// A file of a terabyte that is nearly all hole: the lying event count and the points' blocks
// over the hole cost nothing, so it is judged at once, and as the same bytes in memory would be.
TEST(SourceAnalysis, HugeSparseFileIsJudgedWithoutReadingItsHoles) {
    const TempDir dir;
    const auto path = dir.path() / "huge.rec";
    const std::uint64_t size = std::uint64_t{1} << 40;
    const std::vector<testing::FilePiece> pieces = {
        {0, RecordingBuilder().header(0, "QWQUU001.LEV").frames(0).u32(0xFFFFFFFFu).bytes()}};
    if (!testing::WriteSparseFile(path, size, pieces) || !testing::HasHoles(path)) {
        GTEST_SKIP() << "this system cannot make sparse files";
    }
    const std::unique_ptr<ReadOnlyFile> file = ReadOnlyFile::open(Utf16Path(path));
    ASSERT_NE(file, nullptr);
    const Utf8CodePage utf8;
    const RecordingAnalysis analysis = AnalyzeRecordingFrom(*file, utf8);
    // Events of all zeros: type 0 at time 0 to the end, a finish at 0:00,00, which reads as the
    // empty result and passes the window; the blocks of zeros leave the score at 100.
    EXPECT_EQ(analysis.verdict, Verdict::scored);
    EXPECT_EQ(analysis.result, RunResult{});
    EXPECT_EQ(analysis.points, 100u);
}

}  // namespace
}  // namespace zelvan
