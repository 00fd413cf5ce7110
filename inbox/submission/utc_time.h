#pragma once

#include <chrono>
#include <string>

namespace zelvan::inbox {

// The server's clock in UTC to the second, as ISO 8601: "2026-05-01T12:34:56Z".
std::string UtcTimestamp(std::chrono::system_clock::time_point when);

}  // namespace zelvan::inbox
