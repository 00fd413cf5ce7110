/*
 * Decides from environment variables alone whether a window can open, without touching Qt. The
 * lookup is passed in, so the decision can run on any set of values. A display variable settles it
 * first, and only then is the platform list examined.
 */
#include "app/qt/display_check.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace zelvan {
namespace {

bool IsSet(const EnvironmentLookup& environment, const char* name) {
    const std::optional<std::string> value = environment(name);
    // A variable set to an empty string counts as unset.
    return value && !value->empty();
}

// QT_QPA_PLATFORM holds a list of "name[:options]" entries separated by ";", tried in turn.
bool NamesHeadlessPlatform(std::string_view platforms) {
    constexpr std::array<std::string_view, 7> headless = {
        "offscreen", "minimal", "minimalegl", "eglfs", "linuxfb", "vnc", "vkkhrdisplay"};
    // In "xcb;offscreen:x" the first pass compares "xcb" and finds nothing, the second cuts the
    // options off and matches "offscreen". One match anywhere in the list is enough.
    while (!platforms.empty()) {
        const std::size_t end = platforms.find(';');
        std::string_view entry = platforms.substr(0, end);
        entry = entry.substr(0, entry.find(':'));
        for (std::string_view name : headless) {
            if (entry == name) {
                return true;
            }
        }
        // Without a further separator the rest becomes empty, which ends the loop.
        platforms = end == std::string_view::npos ? std::string_view() : platforms.substr(end + 1);
    }
    return false;
}

}  // namespace

std::optional<std::string> MissingDisplayMessage(const EnvironmentLookup& environment,
                                                 const std::string& programPath) {
    if (IsSet(environment, "DISPLAY") || IsSet(environment, "WAYLAND_DISPLAY")) {
        return std::nullopt;
    }
    // The string stays alive through the condition, so the view made from it is valid during the
    // search.
    if (const std::optional<std::string> platform = environment("QT_QPA_PLATFORM");
        platform && NamesHeadlessPlatform(*platform)) {
        return std::nullopt;
    }
    return "ZelvanCup cannot open its window because no display is available (neither DISPLAY "
           "nor WAYLAND_DISPLAY is set); start it from a desktop session, or without a screen "
           "as: xvfb-run -a " +
           programPath;
}

std::optional<std::string> ProcessEnvironment(const char* name) {
    // Read once at start-up, before any thread exists.
    const char* value = std::getenv(name);  // NOLINT(concurrency-mt-unsafe)
    // Checked first, because building a std::string from a null pointer is undefined.
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

}  // namespace zelvan
