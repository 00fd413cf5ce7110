/*
 * Builds expected results for the tests and prints results in their failure messages. TimeOf
 * stores the fields as given, with no carry, so tests can also form values such as 100 hundredths
 * or 4294967295 seconds.
 */
#pragma once

#include <cstdint>
#include <ostream>

#include "results/run_result.h"

namespace zelvan {

inline RunResult TimeOf(std::uint32_t minutes, std::uint32_t seconds, std::uint32_t hundredths,
                        std::uint32_t apples = 0) {
    RunResult value;
    value.minutes = minutes;
    value.seconds = seconds;
    value.hundredths = hundredths;
    value.apples = apples;
    return value;
}

inline RunResult ApplesOf(std::uint32_t apples) {
    return TimeOf(0, 0, 0, apples);
}

// Lets GoogleTest print a value in failure messages.
inline void PrintTo(const RunResult& value, std::ostream* out) {
    *out << "{m " << value.minutes << ", s " << value.seconds << ", h " << value.hundredths
         << ", apples " << value.apples << "}";
}

}  // namespace zelvan
