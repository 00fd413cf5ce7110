#include "inbox/submission/utc_time.h"

#include <ctime>

namespace zelvan::inbox {

std::string UtcTimestamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::string text(sizeof "2026-05-01T12:34:56Z", '\0');
    const std::size_t written = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &utc);
    text.resize(written);
    return text;
}

}  // namespace zelvan::inbox
