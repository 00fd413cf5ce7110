/*
 * Drives Form1Actions through fake controls and compares what the labels show with the lines that
 * AnalyzeReplay gives for the same path. The recordings are real files in a temporary folder. The
 * labels and the busy cursor write into one shared log, so the tests can check the order of the
 * steps as well as the final captions. The last test stands apart and checks how
 * RunReportingExceptions turns exceptions into messages.
 */
#include "app/presentation/form1_actions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "analysis/analyze_replay.h"
#include "app/presentation/exception_report.h"
#include "escaped_level_names.h"
#include "fake_controls.h"
#include "tests/support/recording_bytes.h"
#include "tests/support/spy_code_page.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

using testing::CaptionLog;
using testing::RecordingBytes;
using testing::RecordingPlan;
using testing::TimeForHundredths;
using testing::Utf16Path;

// The order of the members matters: the labels and the cursor keep a reference to the log, so it
// is declared before them, and the actions come last because they are built from the controls and
// the code page. gtest makes a new fixture for each test, but the rows of a table inside one test
// share it.
class Form1ActionsTest : public ::testing::Test {
  protected:
    std::vector<std::u16string> captions() const {
        return {label2.caption(), label3.caption(), label4.caption()};
    }

    // Writes a recording with two frames and two events, the last of them of type 0 at the given
    // time, and returns its path. The extension comes from `name`, which lets a test write a
    // recording that is not called .rec.
    std::u16string writeRun(const std::string& name, const char* level,
                            std::uint32_t hundredths) const {
        RecordingPlan plan;
        plan.levelName = level;
        plan.frameCount = 2;
        plan.events = {{0.5, 3}, {TimeForHundredths(hundredths), 0}};
        return Utf16Path(dir.write(name, RecordingBytes(plan)));
    }

    testing::TempDir dir;
    // Lets a test make the widening of one chosen text fail, and see whether the code page was
    // used at all.
    testing::SpyCodePage codePage;
    CaptionLog log;
    testing::FakeEditBox edit1;
    testing::FakeLabel label2{"Label2", u"Level:", log};
    testing::FakeLabel label3{"Label3", u"Time:", log};
    testing::FakeLabel label4{"Label4", u"Points:", log};
    testing::FakeFilePicker picker;
    testing::FakeBusyCursor busyCursor{log};
    Form1Actions actions{{edit1, label2, label3, label4, picker, busyCursor}, codePage};
};

// The captions that the fixture gives its labels. They have no blank after the colon, so they
// differ even from the bare prefixes that an analysis of nothing writes.
std::vector<std::u16string> StartCaptions() {
    return {u"Level:", u"Time:", u"Points:"};
}

// The entries that FakeBusyCursor puts in the log, spelled out here for comparison.
const std::pair<std::string, std::u16string> kBusy = {"BusyCursor", u"shown"};
const std::pair<std::string, std::u16string> kNotBusy = {"BusyCursor", u"hidden"};

TEST_F(Form1ActionsTest, AnalyzeWritesEachLineIntoItsLabelInTheOrderTheyBecomeFinal) {
    const struct {
        const char* what;
        const char* level;
        std::uint32_t hundredths;
        const char* name;
    } cases[] = {
        {"scoring run", "QWQUU001.LEV", 1549, "scoring.rec"},
        {"wrong level", "QWQUU001.LEX", 1549, "wrong level.rec"},
        {"too slow", "QWQUU001.LEV", 2001, "slow.rec"},
        {"no rec mark", "QWQUU001.LEV", 1549, "run.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string path = writeRun(c.name, c.level, c.hundredths);
        edit1.setText(path);
        // The rows share the log, so the entries of the row before must go.
        log.clear();

        actions.Button2Click();

        // The expected lines come from a separate analysis with a plain code page, so this test
        // checks how the lines are delivered and not what they say.
        const AnalysisReport report = AnalyzeReplay(path, Utf8CodePage());
        // The whole log is compared: a label written twice, a line outside the busy cursor or a
        // changed order would fail, even if the final captions were right.
        const CaptionLog expected = {kBusy,
                                     {"Label2", report.levelLine},
                                     {"Label3", report.timeLine},
                                     {"Label4", report.pointsLine},
                                     kNotBusy};
        EXPECT_EQ(log, expected);
        EXPECT_EQ(edit1.text(), path);
    }
}

// A level name is the recording's own 12 bytes. Whatever in it would start another line, move
// the text or hide part of it is shown as the batch shows it; the other lines and the verdict
// are the analysis's own, whatever the Level line shows.
TEST_F(Form1ActionsTest, TheLevelLineShowsTheNameOnOneLineWithControlsEscaped) {
    std::vector<testing::EscapedLevelName> cases = {
        {"the scoring level", "QWQUU001.LEV", u"Level: QWQUU001.LEV"},
        {"beyond ASCII and with inner blanks", "Z\xC3\xA1 vod.LEV", u"Level: Z\u00E1 vod.LEV"},
    };
    // The shared names are added to the local ones, so that the form is held to the same escaped
    // text as the other users of that table.
    cases.insert(cases.end(), std::begin(testing::kEscapedLevelNames),
                 std::end(testing::kEscapedLevelNames));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string path = writeRun("named.rec", c.level.c_str(), 1549);
        edit1.setText(path);
        actions.Button2Click();

        const AnalysisReport report = AnalyzeReplay(path, Utf8CodePage());
        EXPECT_EQ(label2.caption(), c.shown);
        // 1549 hundredths are 15 seconds and 49 hundredths. The time is spelled out as well, so
        // that this check does not rest on the analysis alone.
        EXPECT_EQ(label3.caption(), u"Time:      0:15,49");
        EXPECT_EQ(label3.caption(), report.timeLine);
        EXPECT_EQ(label4.caption(), report.pointsLine);
        // Both sides are truth values: the words must be missing for the scoring level and present
        // for every other name, so escaping the Level line cannot change the verdict.
        EXPECT_EQ(report.pointsLine.find(u"WRONG LEVEL") == std::u16string::npos,
                  c.level == "QWQUU001.LEV");
    }
}

TEST_F(Form1ActionsTest, AnalyzeWithAnEmptyEditBoxShowsTheBarePrefixes) {
    actions.Button2Click();
    // The blank after each colon shows that the labels were written and did not just keep their
    // starting captions.
    EXPECT_EQ(captions(), std::vector<std::u16string>({u"Level: ", u"Time: ", u"Points: "}));
    EXPECT_EQ(edit1.text(), u"");
    EXPECT_TRUE(picker.startedFrom.empty());
}

TEST_F(Form1ActionsTest, AnExceptionDuringAnalysisKeepsTheLinesWrittenSoFar) {
    edit1.setText(writeRun("run.rec", "QWQUU001.LEV", 1500));
    // The Level line is made and shown; making the Time line fails.
    codePage.throwWhenWidening("Time: ");
    log.clear();
    EXPECT_THROW(actions.Button2Click(), std::bad_alloc);
    // Label2 has its new line, while Label3 and Label4 still hold their starting captions: lines
    // already shown are not taken back.
    EXPECT_EQ(captions(),
              std::vector<std::u16string>({u"Level: QWQUU001.LEV", u"Time:", u"Points:"}));
    // The exception leaves Button2Click, yet the last entry is the hiding of the cursor, so it
    // must also be hidden on the way out of a failure.
    EXPECT_EQ(log.back(), kNotBusy) << "the busy cursor stays after the failure";

    // The same actions object must work again once the cause of the failure is gone.
    codePage.throwWhenWidening(std::nullopt);
    actions.Button2Click();
    EXPECT_EQ(label3.caption(), u"Time:      0:15,00");
}

TEST_F(Form1ActionsTest, SelectFillsTheEditBoxOnConfirmationOnlyAndNeverAnalyses) {
    edit1.setText(u"typed.rec");
    // The picker has no answer yet, which counts as a cancelled dialog, so the typed text must
    // stay.
    actions.Button1Click();
    EXPECT_EQ(edit1.text(), u"typed.rec");

    picker.answer = u"/recordings/picked.rec";
    actions.Button1Click();
    EXPECT_EQ(edit1.text(), u"/recordings/picked.rec");

    // The dialog starts from what it picked, not from what was typed since, nor a cancelled run.
    edit1.setText(u"typed again.rec");
    picker.answer = std::nullopt;
    // Cancelled twice, because only the second run can show whether the first one changed where
    // the dialog starts.
    actions.Button1Click();
    actions.Button1Click();
    EXPECT_EQ(edit1.text(), u"typed again.rec");
    // One entry for each of the four runs. The first two start from nothing, since no file had
    // been picked before them; the last two start from the picked file.
    EXPECT_EQ(picker.startedFrom, std::vector<std::u16string>({u"", u"", u"/recordings/picked.rec",
                                                               u"/recordings/picked.rec"}));
    EXPECT_EQ(actions.OpenDialog1().FileName(), u"/recordings/picked.rec");
    EXPECT_EQ(captions(), StartCaptions());
    // No use of the code page is the sign that no analysis ran, in addition to the unchanged
    // captions.
    EXPECT_EQ(codePage.calls(), 0);
}

// A drop is a player's "open this": the first file is picked and analysed, as a path from the
// command line is, and the next Select... starts from it.
TEST_F(Form1ActionsTest, ADropOpensTheFirstFileAnalysedAndSelectStartsFromIt) {
    const std::u16string first = writeRun("dropped.rec", "QWQUU001.LEV", 1549);
    // The time differs from that of the first file, so the captions tell which of the two was
    // analysed.
    const std::u16string second = writeRun("slow.rec", "QWQUU001.LEV", 2001);
    const struct {
        const char* what;
        std::vector<std::u16string> files;
        std::u16string opened;
    } cases[] = {
        {"one file", {first}, first},
        {"several files", {second, first}, second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        edit1.setText(u"typed.rec");
        EXPECT_TRUE(actions.FilesDropped(c.files));
        EXPECT_EQ(edit1.text(), c.opened);
        const AnalysisReport report = AnalyzeReplay(c.opened, Utf8CodePage());
        EXPECT_EQ(captions(), std::vector<std::u16string>(
                                  {report.levelLine, report.timeLine, report.pointsLine}));
        // The name held by the dialog has to follow the drop, or the next Select... would start
        // from an older file.
        EXPECT_EQ(actions.OpenDialog1().FileName(), c.opened);
    }
    actions.Button1Click();
    // The single entry shows that the drops themselves opened no dialog. It is `second`, the file
    // opened by the last row.
    EXPECT_EQ(picker.startedFrom, std::vector<std::u16string>({second}));
}

TEST_F(Form1ActionsTest, ADropWithoutFilesChangesNothing) {
    edit1.setText(u"typed.rec");
    EXPECT_FALSE(actions.FilesDropped({}));
    EXPECT_EQ(edit1.text(), u"typed.rec");
    EXPECT_EQ(captions(), StartCaptions());
    EXPECT_EQ(actions.OpenDialog1().FileName(), u"");
    // An empty log means that not even the busy cursor was shown.
    EXPECT_TRUE(log.empty());
}

TEST_F(Form1ActionsTest, APathFromTheCommandLineIsPickedAndAnalysed) {
    const std::u16string path = writeRun("given.rec", "QWQUU001.LEV", 1549);
    actions.OpenFromCommandLine(path);

    EXPECT_EQ(edit1.text(), path);
    const AnalysisReport report = AnalyzeReplay(path, Utf8CodePage());
    EXPECT_EQ(captions(),
              std::vector<std::u16string>({report.levelLine, report.timeLine, report.pointsLine}));
    actions.Button1Click();
    // Opening the path did not run the picker, and it left the path as the place where the dialog
    // starts.
    EXPECT_EQ(picker.startedFrom, std::vector<std::u16string>({path}));
}

// Three runs give two boxes, as the run that throws nothing shows none. An int carries no message,
// hence the empty text, and the é checks that the message is widened as UTF-8.
TEST(ExceptionReportTest, AStandardExceptionShowsItsMessageAnyOtherAnEmptyBox) {
    testing::FakeExceptionBox box;
    const Utf8CodePage codePage;
    RunReportingExceptions(box, codePage, [] { throw std::runtime_error("no handles left é"); });
    RunReportingExceptions(box, codePage, [] { throw 42; });
    RunReportingExceptions(box, codePage, [] {});
    EXPECT_EQ(box.shown, std::vector<std::u16string>({u"no handles left é", u""}));
}

}  // namespace
}  // namespace zelvan
