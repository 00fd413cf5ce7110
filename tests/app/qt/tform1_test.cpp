#include "app/qt/tform1.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "analysis/analyze_replay.h"
#include "app/qt/designed_form.h"
#include "app_test_support.h"
#include "tests/app/presentation/escaped_level_names.h"
#include "tests/support/recording_bytes.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

using testing::App;
using testing::QtPath;

class TForm1Test : public ::testing::Test {
  protected:
    void SetUp() override {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    template <class Widget>
    Widget& child(const char* name) {
        auto* widget = form.findChild<Widget*>(QString::fromLatin1(name));
        // A missing control is a fault of the form, not of the test: stop before dereferencing.
        if (widget == nullptr) {
            throw std::logic_error(std::string("no control named ") + name);
        }
        return *widget;
    }
    QLineEdit& edit() { return child<QLineEdit>("Edit1"); }
    QPushButton& button(const char* name) { return child<QPushButton>(name); }
    QLabel& label(const char* name) { return child<QLabel>(name); }

    QStringList lines() {
        return {label("Label2").text(), label("Label3").text(), label("Label4").text()};
    }

    // Clicks like a user, through the application's event dispatch, so that an exception takes
    // the same road as in the running program.
    void click(const char* name) { QTest::mouseClick(&button(name), Qt::LeftButton); }

    // A run finished in 15.49 s on `level`.
    QString writeRun(const std::string& name, const std::string& level = "QWQUU001.LEV") const {
        testing::RecordingPlan plan;
        plan.levelName = level;
        plan.frameCount = 3;
        plan.events = {{0.5, 3}, {testing::TimeForHundredths(1549), 0}};
        return QtPath(dir.write(name, testing::RecordingBytes(plan)));
    }

    static QStringList analysed(const QString& path) {
        const AnalysisReport report = AnalyzeReplay(path.toStdU16String(), Utf8CodePage());
        return {QString::fromStdU16String(report.levelLine),
                QString::fromStdU16String(report.timeLine),
                QString::fromStdU16String(report.pointsLine)};
    }

    // What the window shows on the screen now: what was last painted, not painted anew.
    QImage onScreen() const { return form.screen()->grabWindow(form.winId()).toImage(); }

    testing::SpyCodePage codePage;
    TForm1 form{codePage};
    testing::TempDir dir;
};

const QStringList kStartLines = {"Level:", "Time:", "Points:"};

TEST_F(TForm1Test, StartsWithTheDesignedCaptionsTextsAndGeometry) {
    EXPECT_EQ(form.objectName(), "Form1");
    EXPECT_EQ(form.windowTitle(), "ZelvanCup 4 Event 8 Points Calculator");
    EXPECT_EQ(form.size(), QSize(417, 222));
    EXPECT_EQ(form.font().family(), "Tahoma");
    EXPECT_EQ(form.font().pointSize(), 8);
    EXPECT_EQ(form.font().styleHint(), QFont::SansSerif);

    EXPECT_EQ(edit().text(), "");
    EXPECT_EQ(edit().geometry(), QRect(16, 27, 313, 21));
    EXPECT_EQ(button("Button1").text(), "Select...");
    EXPECT_EQ(button("Button1").geometry(), QRect(335, 25, 75, 25));
    EXPECT_EQ(button("Button2").text(), "ANALYZE");
    EXPECT_EQ(button("Button2").geometry(), QRect(16, 54, 394, 59));

    // Labels size themselves to their text in whatever font the system matched, from the
    // designed top-left corner.
    const struct {
        const char* name;
        QString text;
        QPoint topLeft;
    } labels[] = {
        {"Label1", "Upload a rec file", {16, 8}},
        {"Label2", "Level:", {16, 136}},
        {"Label3", "Time:", {16, 155}},
        {"Label4", "Points:", {16, 174}},
    };
    for (const auto& c : labels) {
        SCOPED_TRACE(c.name);
        QLabel& l = label(c.name);
        EXPECT_EQ(l.text(), c.text);
        EXPECT_EQ(l.pos(), c.topLeft);
        EXPECT_GE(l.width(), l.fontMetrics().horizontalAdvance(c.text));
        EXPECT_GE(l.height(), l.fontMetrics().height());
    }
}

// The anchors' arithmetic is the presentation layer's; here, that a resize reaches it.
TEST_F(TForm1Test, ResizingStretchesTheEditBoxAndAnalyzeAndMovesSelectWhileLabelsStay) {
    const struct {
        int width;
        QRect edit, select, analyze;
    } cases[] = {
        {517, {16, 27, 413, 21}, {435, 25, 75, 25}, {16, 54, 494, 59}},
        {380, {16, 27, 276, 21}, {298, 25, 75, 25}, {16, 54, 357, 59}},
    };
    const std::vector<QPoint> labelsAtStart = {label("Label1").pos(), label("Label2").pos(),
                                               label("Label3").pos(), label("Label4").pos()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        form.resize(c.width, 300);
        QCoreApplication::processEvents();
        ASSERT_EQ(form.width(), c.width);
        EXPECT_EQ(edit().geometry(), c.edit);
        EXPECT_EQ(button("Button1").geometry(), c.select);
        EXPECT_EQ(button("Button2").geometry(), c.analyze);
        const std::vector<QPoint> labelsNow = {label("Label1").pos(), label("Label2").pos(),
                                               label("Label3").pos(), label("Label4").pos()};
        EXPECT_EQ(labelsNow, labelsAtStart);
    }
}

// What the lines say is the analysis' own; here, that ANALYZE hands the edit box's text over,
// UTF-16 and all, and that each line reaches its label.
TEST_F(TForm1Test, AnalyzeShowsTheAnalysisOfThePathInTheEditBox) {
    testing::RecordingPlan plan;
    plan.frameCount = 3;
    plan.events = {{0.5, 3}, {testing::TimeForHundredths(1549), 0}};
    const auto path = dir.write("z\xC3\xA1vod \xF0\x9F\x90\xA2.rec", testing::RecordingBytes(plan));
    edit().setText(QtPath(path));

    click("Button2");

    const AnalysisReport report = AnalyzeReplay(testing::Utf16Path(path), Utf8CodePage());
    EXPECT_EQ(report.levelLine, u"Level: QWQUU001.LEV");
    EXPECT_EQ(lines(), QStringList({QString::fromStdU16String(report.levelLine),
                                    QString::fromStdU16String(report.timeLine),
                                    QString::fromStdU16String(report.pointsLine)}));
    EXPECT_EQ(edit().text(), QtPath(path));
    EXPECT_TRUE(button("Button1").isEnabled());
    EXPECT_TRUE(button("Button2").isEnabled());
}

// Where the dialog starts and what a cancel does are the presentation layer's; here, that
// Select runs the form's dialog over the form and that its answer reaches the edit box.
TEST_F(TForm1Test, SelectRunsTheDialogOverTheFormAndFillsTheEditBox) {
    std::vector<QString> startedFrom;
    std::optional<QString> answer;
    form.OpenDialog1().setRunner([&](QWidget* parent, const QString& startFrom) {
        EXPECT_EQ(parent, &form);
        startedFrom.push_back(startFrom);
        return answer;
    });

    edit().setText("typed.rec");
    click("Button1");
    EXPECT_EQ(edit().text(), "typed.rec");

    answer = "/recordings/pick\u00E9d.rec";
    click("Button1");
    click("Button1");
    EXPECT_EQ(edit().text(), "/recordings/pick\u00E9d.rec");
    EXPECT_EQ(startedFrom, std::vector<QString>({"", "", "/recordings/pick\u00E9d.rec"}));
    EXPECT_EQ(lines(), kStartLines);
}

// Which file of a drop is opened is the presentation layer's; here, that a drop of local files
// is taken and opened analysed once the drop has ended, and that anything else is refused.
TEST_F(TForm1Test, DroppingALocalFileOpensItAnalysed) {
    std::vector<QString> startedFrom;
    form.OpenDialog1().setRunner([&](QWidget*, const QString& startFrom) {
        startedFrom.push_back(startFrom);
        return std::optional<QString>();
    });
    const QString run = writeRun("dropped.rec");
    const struct {
        const char* what;
        QList<QUrl> urls;
        bool accepted;
        QString editText;
        QStringList lines;
    } cases[] = {
        {"remote link", {QUrl("https://example.invalid/a.rec")}, false, "typed.rec", kStartLines},
        {"no links", {}, false, "typed.rec", kStartLines},
        {"local file after a remote link",
         {QUrl("https://example.invalid/a.rec"), QUrl::fromLocalFile(run),
          QUrl::fromLocalFile("/runs/c.rec")},
         true,
         run,
         analysed(run)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        edit().setText("typed.rec");
        QMimeData data;
        data.setUrls(c.urls);
        const QPoint at = edit().geometry().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
        if (enter.isAccepted()) {
            QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&form, &drop);
            EXPECT_TRUE(drop.isAccepted());
            EXPECT_EQ(lines(), kStartLines) << "analysed before the drop ended";
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(edit().text(), c.editText);
        EXPECT_EQ(lines(), c.lines);
    }
    EXPECT_FALSE(edit().acceptDrops());
    click("Button1");
    EXPECT_EQ(startedFrom, std::vector<QString>({run}));
}

TEST_F(TForm1Test, TabVisitsEditSelectAnalyzeInThisOrder) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    edit().setFocus();
    const std::vector<QWidget*> expected = {&button("Button1"), &button("Button2"), &edit()};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST_F(TForm1Test, EnterAndEscapeInTheEditBoxStartNothing) {
    int dialogRuns = 0;
    form.OpenDialog1().setRunner([&](QWidget*, const QString&) {
        ++dialogRuns;
        return std::optional<QString>();
    });
    testing::RecordingPlan plan;
    plan.events = {{testing::TimeForHundredths(1500), 0}};
    edit().setText(QtPath(dir.write("run.rec", testing::RecordingBytes(plan))));
    QSignalSpy analyzeClicks(&button("Button2"), &QPushButton::clicked);
    QSignalSpy selectClicks(&button("Button1"), &QPushButton::clicked);

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(&edit(), key);
    }

    EXPECT_EQ(analyzeClicks.count(), 0);
    EXPECT_EQ(selectClicks.count(), 0);
    EXPECT_EQ(dialogRuns, 0);
    EXPECT_EQ(lines(), kStartLines);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(button("Button1").isDefault());
    EXPECT_FALSE(button("Button2").isDefault());
}

// A focused button is pressed by Enter as by Space, as native buttons are; it is the default one
// only while it has the focus, and is drawn so. With the focus in the edit box neither is.
TEST_F(TForm1Test, EnterOrSpaceOnAFocusedButtonPressesIt) {
    int dialogRuns = 0;
    form.OpenDialog1().setRunner([&](QWidget*, const QString&) {
        ++dialogRuns;
        return std::optional<QString>();
    });
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const struct {
        const char* button;
        Qt::Key key;
        const char* keyName;
    } cases[] = {
        {"Button1", Qt::Key_Return, "Return"}, {"Button1", Qt::Key_Enter, "Enter"},
        {"Button1", Qt::Key_Space, "Space"},   {"Button2", Qt::Key_Return, "Return"},
        {"Button2", Qt::Key_Enter, "Enter"},   {"Button2", Qt::Key_Space, "Space"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.keyName);
        edit().setText(writeRun("run.rec"));
        edit().setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(button("Button1").isDefault());
        EXPECT_FALSE(button("Button2").isDefault());
        for (const char* name : {"Label2", "Label3", "Label4"}) {
            SetLabelText(label(name), "before");
        }
        const int runsBefore = dialogRuns;
        QPushButton& focused = button(c.button);
        focused.setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), &focused);
        EXPECT_TRUE(focused.isDefault()) << "drawn as the default while focused";
        QSignalSpy clicks(&focused, &QPushButton::clicked);

        QTest::keyClick(&focused, c.key);

        EXPECT_EQ(clicks.count(), 1);
        const bool select = std::string_view(c.button) == "Button1";
        EXPECT_EQ(dialogRuns - runsBefore, select ? 1 : 0);
        EXPECT_EQ(lines(),
                  select ? QStringList({"before", "before", "before"}) : analysed(edit().text()));
    }
}

// Which button Enter presses shows at a glance: the focused one is ringed in the palette's
// highlight colour, two pixels wide just inside the style's own frame, and the other is not.
TEST_F(TForm1Test, TheFocusedButtonIsRingedInTheHighlightColour) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const auto ringed = [](QPushButton& b) {
        const QImage image = b.grab().toImage();
        const QColor highlight = b.palette().color(QPalette::Highlight);
        const int w = image.width();
        const int h = image.height();
        const QPoint ring[] = {{1, h / 2}, {2, h / 2}, {w - 2, h / 2}, {w - 3, h / 2},
                               {w / 2, 1}, {w / 2, 2}, {w / 2, h - 2}, {w / 2, h - 3}};
        return std::all_of(std::begin(ring), std::end(ring),
                           [&](QPoint p) { return image.pixelColor(p) == highlight; });
    };
    for (const auto& [focused, other] :
         {std::pair{"Button1", "Button2"}, std::pair{"Button2", "Button1"}}) {
        SCOPED_TRACE(focused);
        button(focused).setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), &button(focused));
        EXPECT_TRUE(ringed(button(focused)));
        EXPECT_FALSE(ringed(button(other)));
    }
    edit().setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(ringed(button("Button1")));
    EXPECT_FALSE(ringed(button("Button2")));
}

// A level name is the recording's own 12 bytes. The Level line keeps to one line however they
// read; whatever would break it, move or hide text shows as the batch shows it, and the lines
// below are drawn exactly as for an ordinary name.
TEST_F(TForm1Test, ALevelNameWithControlsStaysOnOneLineAndTheLinesBelowAreUntouched) {
    edit().setText(writeRun("ordinary.rec", "QWQUU001.LEX"));
    click("Button2");
    const QImage ordinary = form.grab().toImage();
    const QStringList ordinaryLines = lines();
    ASSERT_EQ(ordinaryLines[2], "Points: ERROR: WRONG LEVEL! NO POINTS!");

    for (const auto& c : testing::kEscapedLevelNames) {
        SCOPED_TRACE(c.what);
        edit().setText(writeRun("named.rec", c.level));
        click("Button2");
        EXPECT_EQ(lines(), QStringList({QString::fromStdU16String(c.shown), ordinaryLines[1],
                                        ordinaryLines[2]}));
        const QRect level = label("Label2").geometry();
        EXPECT_EQ(level.height(), label("Label3").height()) << "one line";
        EXPECT_LT(level.bottom(), label("Label3").geometry().top());

        // From the Time line's top down, not a pixel differs.
        const QImage shown = form.grab().toImage();
        const int top = label("Label3").geometry().top();
        const QRect below(0, top, shown.width(), shown.height() - top);
        EXPECT_EQ(shown.copy(below), ordinary.copy(below));
    }
}

// The analysis takes no events while it runs, so each line is painted as the sink writes it:
// when the Time line is being made, the Level line is on the screen already and the Time line
// still shows what it showed; and the busy cursor is up until the analysis ends.
TEST_F(TForm1Test, AnalyzeShowsTheBusyCursorAndEachLineAsSoonAsItIsFinal) {
    edit().setText(writeRun("run.rec"));
    form.repaint();
    const QImage before = onScreen();
    const QRect levelBefore = label("Label2").geometry();
    const QRect timeBefore = label("Label3").geometry();
    int looked = 0;
    codePage.callWhenWidening("Time: ", [&] {
        ++looked;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->shape(), Qt::WaitCursor);
        EXPECT_EQ(label("Label2").text(), "Level: QWQUU001.LEV");
        const QImage now = onScreen();
        const QRect level = label("Label2").geometry().united(levelBefore);
        EXPECT_NE(now.copy(level), before.copy(level)) << "the Level line is not painted yet";
        EXPECT_EQ(now.copy(timeBefore), before.copy(timeBefore));
    });

    click("Button2");

    EXPECT_EQ(looked, 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(lines(), analysed(edit().text()));
}

TEST_F(TForm1Test, MakingTheFormReadsAndComputesNothing) {
    int dialogRuns = 0;
    testing::SpyCodePage unusedCodePage;
    TForm1 other(unusedCodePage);
    other.OpenDialog1().setRunner([&](QWidget*, const QString&) {
        ++dialogRuns;
        return std::optional<QString>();
    });
    other.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(unusedCodePage.calls(), 0);
    EXPECT_EQ(dialogRuns, 0);

    // The form converts with the code page it was handed, and only on a click.
    QTest::mouseClick(other.findChild<QPushButton*>("Button2"), Qt::LeftButton);
    EXPECT_GT(unusedCodePage.calls(), 0);
}

class ReportedExceptions {
  public:
    ReportedExceptions() {
        App().setExceptionReporter([this](const QString& message) { messages.push_back(message); });
    }
    ~ReportedExceptions() { App().setExceptionReporter(ZelvanApplication::ExceptionReporter()); }
    ReportedExceptions(const ReportedExceptions&) = delete;
    ReportedExceptions& operator=(const ReportedExceptions&) = delete;

    std::vector<QString> messages;
};

// Which message an exception gives and which lines stay are the presentation layer's; here,
// that each button's handler reports what escapes it and the window goes on.
TEST_F(TForm1Test, AnExceptionInEitherButtonIsReportedAndTheWindowGoesOn) {
    ReportedExceptions reported;
    form.OpenDialog1().setRunner([](QWidget*, const QString&) -> std::optional<QString> {
        throw std::runtime_error("no handles left");
    });
    click("Button1");
    EXPECT_EQ(reported.messages, std::vector<QString>({"no handles left"}));

    testing::RecordingPlan plan;
    plan.events = {{testing::TimeForHundredths(1500), 0}};
    edit().setText(QtPath(dir.write("run.rec", testing::RecordingBytes(plan))));
    // The Level line is made and shown; making the Time line fails.
    codePage.throwWhenWidening("Time: ");
    click("Button2");
    EXPECT_EQ(reported.messages.size(), 2U);
    EXPECT_EQ(lines()[0], "Level: QWQUU001.LEV");

    codePage.throwWhenWidening(std::nullopt);
    click("Button2");
    EXPECT_EQ(lines()[1], "Time:      0:15,00");
    form.OpenDialog1().setRunner(
        [](QWidget*, const QString&) { return std::optional<QString>("/runs/after.rec"); });
    click("Button1");
    EXPECT_EQ(edit().text(), "/runs/after.rec");
    EXPECT_EQ(reported.messages.size(), 2U);
    EXPECT_TRUE(form.isVisible());
}

}  // namespace
}  // namespace zelvan
