/*
 * Runs MissingDisplayMessage against made-up environments, handed over through a lookup function,
 * so the outcome does not depend on the variables of the machine running the test. Each case lists
 * the variables that are set and whether a message is expected.
 */
#include "app/qt/display_check.h"

#include <gtest/gtest.h>

#include <map>

namespace zelvan {
namespace {

TEST(DisplayCheckTest, TellsWhenNoDisplayCanBeReached) {
    const struct {
        const char* what;
        std::map<std::string, std::string> environment;
        bool missing;
    } cases[] = {
        {"nothing set", {}, true},
        {"X display", {{"DISPLAY", ":0"}}, false},
        {"Wayland display", {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {"empty display", {{"DISPLAY", ""}}, true},
        {"offscreen platform", {{"QT_QPA_PLATFORM", "offscreen"}}, false},
        {"platform with options", {{"QT_QPA_PLATFORM", "vnc:size=800x600"}}, false},
        {"headless platform in a list", {{"QT_QPA_PLATFORM", "xcb;offscreen"}}, false},
        {"platform that needs a display", {{"QT_QPA_PLATFORM", "xcb"}}, true},
        {"list of display platforms", {{"QT_QPA_PLATFORM", "wayland;xcb"}}, true},
        {"name that only starts like one", {{"QT_QPA_PLATFORM", "offscreenx"}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An unset variable gives nullopt and one set to nothing gives an empty string; the "empty
        // display" case expects both to count as no display.
        const auto lookup = [&](const char* name) -> std::optional<std::string> {
            const auto found = c.environment.find(name);
            if (found == c.environment.end()) {
                return std::nullopt;
            }
            return found->second;
        };
        const std::optional<std::string> message = MissingDisplayMessage(lookup, "/bin/ZelvanCup");
        EXPECT_EQ(message.has_value(), c.missing);
        // The message must be a single line holding a command ready to run, built from the program
        // path passed in.
        if (message) {
            EXPECT_NE(message->find("xvfb-run -a /bin/ZelvanCup"), std::string::npos);
            EXPECT_EQ(message->find('\n'), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace zelvan
