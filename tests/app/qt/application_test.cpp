#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "app/qt/main_icon.h"
#include "app/qt/zelvan_application.h"
#include "app_test_support.h"

namespace zelvan {
namespace {

// Where the title starts and ends is the presentation layer's; here, that the lower case is Qt's,
// beyond ASCII too, and never touches the first character.
TEST(ApplicationTitleTest, IsTheFileNameWithAllButTheFirstCharacterInQtsLowerCase) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/opt/ZELVAN/ZELVANCUP.EXE", "Zelvancup"},
        {"/bin/éLAN", "élan"},
        {"/bin/ÉLAN.É", "Élan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ApplicationTitle(QString::fromUtf8(c.path)), QString::fromUtf8(c.title));
    }
}

TEST(ApplicationTest, TitleComesFromTheRunningExecutable) {
    EXPECT_EQ(testing::App().title(), "app_test");
}

// An object whose event handling fails, like a handler that runs out of memory.
class FailingObject : public QObject {
  public:
    bool event(QEvent* /*event*/) override { throw std::runtime_error("out of handles"); }
};

TEST(ApplicationTest, ReportsAnExceptionEscapingAnEventAndGoesOn) {
    std::vector<QString> reported;
    testing::App().setExceptionReporter(
        [&reported](const QString& message) { reported.push_back(message); });
    FailingObject failing;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&failing, &event));
    RunReportingExceptions([] { throw 42; });
    RunReportingExceptions([] {});
    testing::App().setExceptionReporter(ZelvanApplication::ExceptionReporter());
    EXPECT_EQ(reported, std::vector<QString>({"out of handles", ""}));
}

TEST(MainIconTest, HoldsTheFiveSizes) {
    const QList<QSize> sizes = MainIcon().availableSizes();
    for (int size : {32, 48, 64, 96, 128}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
    }
}

}  // namespace
}  // namespace zelvan
