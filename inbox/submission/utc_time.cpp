/*
 * Converts between the system clock and UTC text, and puts a remaining time into words. Parsing
 * reads fields at fixed positions, then checks the separators, the ranges and the calendar before
 * it does any arithmetic, so a bad text gives nothing instead of a wrong time.
 */
#include "inbox/submission/utc_time.h"

#include <ctime>

namespace zelvan::inbox {
namespace {

// Reads exactly `count` digits from `at`, so a sign or a blank is refused and the value is not
// negative. Text that is too short gives nothing, which lets ParseUtcTime ask for each field
// without checking the length first.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool Is(std::string_view text, std::size_t at, char c) {
    return at < text.size() && text[at] == c;
}

std::string Plural(long long count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

std::string UtcTimestamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // sizeof counts the literal's NUL, for which strftime needs room too: 21 characters, of which
    // 20 are written and kept.
    std::string text(sizeof "2026-05-01T12:34:56Z", '\0');
    const std::size_t written = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &utc);
    text.resize(written);
    return text;
}

std::string UtcNow() {
    return UtcTimestamp(std::chrono::system_clock::now());
}

std::optional<std::chrono::system_clock::time_point> ParseUtcTime(std::string_view text) {
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2);
    const auto minute = Digits(text, 14, 2);
    if (!year || !month || !day || !hour || !minute || !Is(text, 4, '-') || !Is(text, 7, '-') ||
        !Is(text, 10, 'T') || !Is(text, 13, ':')) {
        return std::nullopt;
    }
    // "2026-05-01T12:34" is 16 characters long. Seconds move the end to 19 and a Z moves it one
    // further; whatever is left behind the end makes the text refused below.
    std::size_t end = 16;
    int second = 0;
    if (Is(text, end, ':')) {
        const auto seconds = Digits(text, end + 1, 2);
        if (!seconds) {
            return std::nullopt;
        }
        second = *seconds;
        end += 3;
    }
    if (Is(text, end, 'Z')) {
        ++end;
    }
    if (end != text.size() || *year < 1970 || *hour > 23 || *minute > 59 || second > 59) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // Refuses what the digits alone let through, such as month 13, day 0 or 31 April.
    if (!date.ok()) {
        return std::nullopt;
    }
    const std::chrono::sys_seconds at = std::chrono::sys_days(date) + std::chrono::hours(*hour) +
                                        std::chrono::minutes(*minute) +
                                        std::chrono::seconds(second);
    // The clock counts nanoseconds in 64 bits, which end in 2262: a later time would overflow.
    if (at.time_since_epoch() > std::chrono::duration_cast<std::chrono::seconds>(
                                    std::chrono::system_clock::duration::max())) {
        return std::nullopt;
    }
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(at);
}

std::string TimeLeftText(std::chrono::system_clock::duration left) {
    // Rounds towards zero, so 59 seconds and every negative time fall under the first case.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(left).count();
    if (minutes < 1) {
        return "less than a minute";
    }
    constexpr long long kMinutesADay = 24LL * 60;
    const long long days = minutes / kMinutesADay;
    const long long hours = minutes / 60 % 24;
    const long long rest = minutes % 60;
    // Minutes are dropped once there is a whole day: 3061 minutes are 2 days, 3 hours and 1
    // minute, told as "2 days 3 h". Parts that are zero are left out, so 1440 minutes give "1
    // day".
    if (days > 0) {
        return Plural(days, "day", "days") + (hours > 0 ? " " + std::to_string(hours) + " h" : "");
    }
    if (hours > 0) {
        return std::to_string(hours) + " h" + (rest > 0 ? " " + std::to_string(rest) + " min" : "");
    }
    return std::to_string(rest) + " min";
}

}  // namespace zelvan::inbox
