#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zelvan::inbox {

// The server's clock in UTC to the second, as ISO 8601: "2026-05-01T12:34:56Z". Texts of this
// form sort as their times do, so the database compares them as text.
std::string UtcTimestamp(std::chrono::system_clock::time_point when);

// UtcTimestamp of the server's clock now.
std::string UtcNow();

// A time in UTC as UtcTimestamp writes it, or as a form's date and time field sends it:
//   YYYY-MM-DDTHH:MM[:SS][Z]
// with a real date (no 31 April, 29 February only in a leap year), hours 00 to 23, minutes
// and seconds 00 to 59, from 1970 to the end of the system clock (in 2262 where it counts
// nanoseconds). Nothing for any other text.
std::optional<std::chrono::system_clock::time_point> ParseUtcTime(std::string_view text);

// How long until `later`, for people: "2 days 3 h", "3 h 12 min", "5 min", "less than a
// minute". Zero or negative: "less than a minute".
std::string TimeLeftText(std::chrono::system_clock::duration left);

}  // namespace zelvan::inbox
