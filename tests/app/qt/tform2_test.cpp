/*
 * Creates the second form beside a shown main form and checks that it has its designed name,
 * title, size and font, holds no widgets and stays hidden.
 */
#include "app/qt/tform2.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "app/qt/tform1.h"
#include "app_test_support.h"

namespace zelvan {
namespace {

TEST(TForm2Test, HasItsDesignAndIsNeverShown) {
    testing::SpyCodePage codePage;
    TForm1 form1(codePage);
    TForm2 form2;
    form1.show();
    // Handling the pending events first gives anything queued by showing the main form its chance
    // to show this one.
    QCoreApplication::processEvents();

    EXPECT_EQ(form2.objectName(), "Form2");
    EXPECT_EQ(form2.windowTitle(), "Form2");
    EXPECT_EQ(form2.size(), QSize(643, 341));
    EXPECT_EQ(form2.font().family(), "Tahoma");
    EXPECT_TRUE(form2.children().isEmpty() || form2.findChildren<QWidget*>().isEmpty());
    EXPECT_FALSE(form2.isVisible());
    // A window of its own, not a part of the main one.
    EXPECT_TRUE(QApplication::topLevelWidgets().contains(&form2));
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown->isVisible()) {
            EXPECT_NE(shown, &form2);
        }
    }
}

}  // namespace
}  // namespace zelvan
