// The judge library's parts where a direct test is sharper than running the command: reading
// a report back into a record, tsv escaping, folder walking with a folder that cannot be
// read (which permissions cannot arrange for root), and the progress meter.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "judge/collect_recordings.h"
#include "judge/judge_record.h"
#include "judge/progress_meter.h"
#include "judge/record_format.h"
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
        std::optional<unsigned> points;
        Verdict verdict;
    } cases[] = {
        {u"Level: QWQUU001.LEV", u"Time:      0:15,49", u"Points: 102", "QWQUU001.LEV", "0:15,49",
         102, Verdict::scored},
        // A zero score is a score, not a refusal.
        {u"Level: QWQUU001.LEV", u"Time:             ", u"Points: 0", "QWQUU001.LEV", "", 0,
         Verdict::scored},
        {u"Level: qwquu001.lev", u"Time:     2 apples", u"Points: ERROR: WRONG LEVEL! NO POINTS!",
         "qwquu001.lev", "2 apples", std::nullopt, Verdict::wrongLevel},
        // An accepted file that could not be read: empty name, empty result, wrong level.
        {u"Level: ", u"Time:             ", u"Points: ERROR: WRONG LEVEL! NO POINTS!", "", "",
         std::nullopt, Verdict::wrongLevel},
        {u"Level: QWQUU001.LEV", u"Time:   1:00:00,00",
         u"Points: ERROR: Time has to be between 10 and 20 seconds! NO POINTS!", "QWQUU001.LEV",
         "1:00:00,00", std::nullopt, Verdict::timeOutsideWindow},
        {u"Level: ", u"Time: ", u"Points: ", "", "", std::nullopt, Verdict::refused},
        // Inner blanks of a level name stay; only the result's padding goes.
        {u"Level: A B\tC", u"Time: 100:00:00,00", u"Points: 150", "A B\tC", "100:00:00,00", 150,
         Verdict::scored},
    };
    const Utf8CodePage utf8;
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8.narrow(c.pointsLine));
        const JudgeRecord record =
            MakeJudgeRecord("p.rec", {c.levelLine, c.timeLine, c.pointsLine}, utf8);
        EXPECT_EQ(record.path, "p.rec");
        EXPECT_EQ(record.levelLine, utf8.narrow(c.levelLine));
        EXPECT_EQ(record.timeLine, utf8.narrow(c.timeLine));
        EXPECT_EQ(record.pointsLine, utf8.narrow(c.pointsLine));
        EXPECT_EQ(record.level, c.level);
        EXPECT_EQ(record.result, c.result);
        EXPECT_EQ(record.points, c.points);
        EXPECT_EQ(record.verdict, c.verdict);
    }
}

TEST(MakeJudgeRecord, LevelNamesOutsideAsciiComeOutAsUtf8) {
    const Utf8CodePage utf8;
    const JudgeRecord record =
        MakeJudgeRecord("p.rec", {u"Level: \u00e9t\u00e9\uFFFD", u"Time: ", u"Points: "}, utf8);
    EXPECT_EQ(record.level, "\xc3\xa9t\xc3\xa9\xef\xbf\xbd");
}

TEST(EscapeTsvField, EscapesOnlyWhatWouldBreakARow) {
    const struct {
        const char* field;
        const char* escaped;
    } cases[] = {
        {"", ""},
        {"plain name.rec", "plain name.rec"},
        {"a\tb", "a\\tb"},
        {"a\nb\r", "a\\nb\\r"},
        {"C:\\data\\run.rec", "C:\\\\data\\\\run.rec"},
        {"\\t", "\\\\t"},  // a literal backslash-t stays tellable from a tab
        {"\xc3\xa9", "\xc3\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(EscapeTsvField(c.field), c.escaped);
    }
}

TEST(ParseOutputFormat, KnowsExactlyTheThreeNames) {
    EXPECT_EQ(ParseOutputFormat("text"), OutputFormat::text);
    EXPECT_EQ(ParseOutputFormat("tsv"), OutputFormat::tsv);
    EXPECT_EQ(ParseOutputFormat("json"), OutputFormat::json);
    for (const char* name : {"", "TSV", "csv", "jsonl", "tsv "}) {
        EXPECT_EQ(ParseOutputFormat(name), std::nullopt) << name;
    }
}

std::vector<std::string> PathsOf(const CollectedPaths& collected) {
    std::vector<std::string> paths;
    for (const JudgeInput& input : collected.inputs) {
        paths.push_back(input.path);
    }
    return paths;
}

TEST(CollectRecordings, UnreadableFolderIsAProblemAndTheWalkGoesOn) {
    const TempFolder temp;
    const std::string bytes = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
    temp.write("runs/a.rec", bytes);
    temp.write("runs/locked/b.rec", bytes);
    temp.write("runs/z/c.rec", bytes);
    const std::string runs = temp.path() + "/runs";
    const FolderLister failOnLocked = [&](const std::string& folder) {
        if (folder == runs + "/locked") {
            FolderListing listing;
            listing.error = "Permission denied";
            return listing;
        }
        return ListFolder(folder);
    };
    const Utf8CodePage utf8;
    const CollectedPaths collected = CollectRecordings({runs}, utf8, failOnLocked);
    EXPECT_THAT(PathsOf(collected), ElementsAre(runs + "/a.rec", runs + "/z/c.rec"));
    ASSERT_EQ(collected.problems.size(), 1u);
    EXPECT_EQ(collected.problems[0].path, runs + "/locked");
    EXPECT_THAT(collected.problems[0].message, HasSubstr("Permission denied"));
}

TEST(CollectRecordings, SortsByPathBytesAcrossFoldersAndKeepsArgumentOrder) {
    const TempFolder temp;
    const std::string bytes = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
    for (const char* name : {"r/b.rec", "r/a/z.rec", "r/a-b.rec", "r/B.REC", "r/x.rec.bak"}) {
        temp.write(name, bytes);
    }
    const Utf8CodePage utf8;
    // A trailing slash on the folder does not double the separator.
    const CollectedPaths collected =
        CollectRecordings({temp.path() + "/r/", "given.rec", temp.path() + "/r/b.rec"}, utf8);
    const std::string r = temp.path() + "/r/";
    EXPECT_THAT(PathsOf(collected),
                ElementsAre(r + "B.REC", r + "a-b.rec", r + "a/z.rec", r + "b.rec", r + "x.rec.bak",
                            "given.rec", r + "b.rec"));
    EXPECT_TRUE(collected.problems.empty());
    EXPECT_EQ(collected.inputs[5].pathText, u"given.rec");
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
