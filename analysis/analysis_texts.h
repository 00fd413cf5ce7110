#pragma once

#include <string_view>

namespace zelvan::texts {

// The analysis's own texts, 8-bit, widened when they go on a line. The prefixes end in one
// blank, unlike the window's start-up captions.
inline constexpr std::string_view kRecMark = ".rec";
inline constexpr std::string_view kRecMarkUpper = ".REC";
inline constexpr std::string_view kLevelPrefix = "Level: ";
inline constexpr std::string_view kTimePrefix = "Time: ";
inline constexpr std::string_view kPointsPrefix = "Points: ";
inline constexpr std::string_view kExpectedLevelLine = "Level: QWQUU001.LEV";
inline constexpr std::string_view kWrongLevelLine = "Points: ERROR: WRONG LEVEL! NO POINTS!";
inline constexpr std::string_view kLowerBoundText = "10:00";
inline constexpr std::string_view kUpperBoundText = "20:00";
inline constexpr std::string_view kTimeWindowLine =
    "Points: ERROR: Time has to be between 10 and 20 seconds! NO POINTS!";

}  // namespace zelvan::texts
