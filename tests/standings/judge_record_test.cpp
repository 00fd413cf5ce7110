// The judged record made from an analysis: its columns, and the window's lines written from it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "analysis/analysis_lines.h"
#include "platform/code_page.h"
#include "standings/judge_record.h"

namespace zelvan::standings_test {
namespace {

// Fills in an accepted analysis by hand, with no recording behind it. Nothing checks that verdict
// and points fit together, so each row must pass a sensible pair; points left out stay absent,
// which is different from a score of 0.
RecordingAnalysis Accepted(std::u16string levelName, RunResult result, Verdict verdict,
                           std::optional<std::uint32_t> points = std::nullopt) {
    RecordingAnalysis analysis;
    analysis.acceptance = Acceptance::accepted;
    analysis.levelName = std::move(levelName);
    analysis.result = result;
    analysis.verdict = verdict;
    analysis.points = points;
    return analysis;
}

// Stores the fields without carrying, so 60 minutes stay 60 minutes here and become an hour only
// in the text.
RunResult TimeOf(std::uint32_t minutes, std::uint32_t seconds, std::uint32_t hundredths) {
    RunResult result;
    result.minutes = minutes;
    result.seconds = seconds;
    result.hundredths = hundredths;
    return result;
}

RunResult ApplesOf(std::uint32_t apples) {
    RunResult result;
    result.apples = apples;
    return result;
}

// Makes a record from each analysis and checks it column by column, then checks that the lines
// written from the record equal those written from the analysis itself. The refused row uses a
// default analysis and must leave the columns empty.
TEST(MakeJudgeRecord, TakesTheColumnsFromTheAnalysis) {
    const struct {
        const char* name;
        RecordingAnalysis analysis;
        const char* level;
        const char* result;
        // The whole time in hundredths, absent if the result has no time: 15 seconds 49 are 1549
        // and 60 minutes are 360000. The largest row gives 4294967295 * 6000 + 5999 =
        // 25769803775999, which needs more than 32 bits.
        std::optional<std::uint64_t> hundredths;
        std::optional<std::uint32_t> apples;
        std::optional<std::uint32_t> points;
    } cases[] = {
        {"scored", Accepted(u"QWQUU001.LEV", TimeOf(0, 15, 49), Verdict::scored, 102),
         "QWQUU001.LEV", "0:15,49", 1549, std::nullopt, 102},
        // A zero score is a score, not a refusal; the empty result has no numbers.
        {"zero", Accepted(u"QWQUU001.LEV", {}, Verdict::scored, 0), "QWQUU001.LEV", "",
         std::nullopt, std::nullopt, 0},
        {"apples", Accepted(u"qwquu001.lev", ApplesOf(2), Verdict::wrongLevel), "qwquu001.lev",
         "2 apples", std::nullopt, 2, std::nullopt},
        // An accepted file that could not be read: empty name, empty result, wrong level.
        {"unread", Accepted(u"", {}, Verdict::wrongLevel), "", "", std::nullopt, std::nullopt,
         std::nullopt},
        {"hours", Accepted(u"QWQUU001.LEV", TimeOf(60, 0, 0), Verdict::timeOutsideWindow),
         "QWQUU001.LEV", "1:00:00,00", 360000, std::nullopt, std::nullopt},
        {"refused", RecordingAnalysis{}, "", "", std::nullopt, std::nullopt, std::nullopt},
        // Inner blanks of a level name stay; only the result's padding goes.
        {"blanks", Accepted(u"A B\tC", TimeOf(6000, 0, 0), Verdict::scored, 150), "A B\tC",
         "100:00:00,00", 36000000, std::nullopt, 150},
        {"largest", Accepted(u"L", TimeOf(4294967295u, 59, 99), Verdict::timeOutsideWindow), "L",
         "71582788:15:59,99", 25769803775999u, std::nullopt, std::nullopt},
    };
    const Utf8CodePage utf8;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JudgeRecord record = MakeJudgeRecord("p.rec", c.analysis, utf8, 7);
        EXPECT_EQ(record.path, "p.rec");
        EXPECT_EQ(record.sequence, 7u);
        EXPECT_EQ(record.level, c.level);
        // The display text is padded with blanks on the left, so the expected results in the table
        // are written without them.
        EXPECT_EQ(ResultWithoutPadding(record), c.result);
        EXPECT_EQ(record.hundredths, c.hundredths);
        EXPECT_EQ(record.apples, c.apples);
        EXPECT_EQ(record.points, c.points);
        EXPECT_EQ(record.verdict, c.analysis.verdict);
        // The compact record still gives the window's three lines exactly.
        EXPECT_EQ(RecordLevelLine(record), utf8.narrow(LevelLine(c.analysis, utf8)));
        // The analysis gives its lines as wide text, so they are narrowed with the same code page
        // before the comparison. A column lost or changed on the way into the record would show up
        // here.
        EXPECT_EQ(RecordTimeLine(record), utf8.narrow(TimeLine(c.analysis, utf8)));
        EXPECT_EQ(RecordPointsLine(record), utf8.narrow(PointsLine(c.analysis, utf8)));
    }
}

TEST(MakeJudgeRecord, LevelNamesOutsideAsciiComeOutAsUtf8) {
    const Utf8CodePage utf8;
    const JudgeRecord record =
        MakeJudgeRecord("p.rec", Accepted(u"\u00e9t\u00e9\uFFFD", {}, Verdict::wrongLevel), utf8);
    // The record holds UTF-8 bytes: U+00E9 becomes C3 A9, and the replacement character U+FFFD
    // becomes EF BF BD instead of being dropped.
    EXPECT_EQ(record.level, "\xc3\xa9t\xc3\xa9\xef\xbf\xbd");
}

}  // namespace
}  // namespace zelvan::standings_test
