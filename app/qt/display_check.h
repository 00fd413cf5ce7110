#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zelvan {

// Reads one environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// On a desktop without a display server Qt aborts with a message about platform plugins that
// few users can act on. This tells in advance: the sentence to print when no display can be
// reached, or nullopt when the window can open (a display is set, or QT_QPA_PLATFORM names a
// platform that needs none).
std::optional<std::string> MissingDisplayMessage(const EnvironmentLookup& environment,
                                                 const std::string& programPath);

// The real process environment.
std::optional<std::string> ProcessEnvironment(const char* name);

}  // namespace zelvan
