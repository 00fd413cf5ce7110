#include <gtest/gtest.h>

#include "app/qt/zelvan_application.h"

// Widgets need one application object for the whole program, made before any test runs.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Also when the list of tests is read, which CTest does without the tests' environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    zelvan::ZelvanApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
