#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "results/run_result.h"
#include "tests/results/run_result_test_support.h"

namespace zelvan {
namespace {

std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

TEST(ResultText, NumberText) {
    const struct {
        std::uint32_t n;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {10, "10"}, {100, "100"}, {4294967295u, "4294967295"}};
    for (const auto& c : cases) {
        EXPECT_EQ(RunResult::numberText(c.n), c.text);
    }
}

TEST(ResultText, DisplayTexts) {
    const struct {
        RunResult value;
        std::string text;
    } cases[] = {
        {timeOf(0, 10, 0), blanks(5) + "0:10,00"},
        {timeOf(0, 20, 0), blanks(5) + "0:20,00"},
        {timeOf(0, 9, 5), blanks(5) + "0:09,05"},
        {timeOf(0, 0, 1), blanks(5) + "0:00,01"},
        {timeOf(12, 34, 56), blanks(4) + "12:34,56"},
        {timeOf(59, 59, 99), blanks(4) + "59:59,99"},
        {timeOf(60, 0, 0), blanks(2) + "1:00:00,00"},
        {timeOf(125, 7, 3), blanks(2) + "2:05:07,03"},
        {timeOf(600, 0, 0), blanks(1) + "10:00:00,00"},
        {timeOf(6000, 0, 0), "100:00:00,00"},
        {timeOf(60000, 0, 0), "1000:00:00,00"},
        {timeOf(0, 15, 0, 3), blanks(5) + "0:15,00"},
        {timeOf(0, 10, 100), blanks(4) + "0:10,100"},
        {timeOf(4294967295u, 4294967295u, 4294967295u), "71582788:15:4294967295,4294967295"},
        {applesOf(1), blanks(5) + "1 apple"},
        {applesOf(2), blanks(4) + "2 apples"},
        {applesOf(9), blanks(4) + "9 apples"},
        {applesOf(10), blanks(3) + "10 apples"},
        {applesOf(50), blanks(3) + "50 apples"},
        {applesOf(99), blanks(3) + "99 apples"},
        {applesOf(100), blanks(3) + "100 apples"},
        {RunResult{}, blanks(12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.value));
        EXPECT_EQ(c.value.toText(), c.text);
    }
}

// The display text of a time below an hour reads back as the same time; from an hour on its
// hours field makes seven digits, which the parser does not take as a time.
TEST(ResultText, DisplayTextParsesBackBelowAnHour) {
    for (std::uint32_t minutes = 0; minutes < 100; ++minutes) {
        for (std::uint32_t seconds = 0; seconds < 60; ++seconds) {
            for (std::uint32_t hundredths = 0; hundredths < 100; ++hundredths) {
                const RunResult value = timeOf(minutes, seconds, hundredths);
                if (!value.hasTime()) {
                    continue;
                }
                const RunResult expected = minutes < 60 ? value : RunResult{};
                const RunResult parsed = RunResult::fromText(value.toText());
                if (parsed != expected) {
                    ADD_FAILURE() << value.toText() << " parsed as "
                                  << ::testing::PrintToString(parsed);
                    return;
                }
            }
        }
    }
}

// The finish text of a recording: minutes, seconds and hundredths of two digits joined by ":".
TEST(ResultText, FinishTextParsesBackBelowOneHundredMinutes) {
    auto twoDigits = [](std::uint32_t n) {
        return std::string(n < 10 ? "0" : "") + RunResult::numberText(n);
    };
    for (std::uint32_t minutes = 0; minutes < 100; ++minutes) {
        for (std::uint32_t seconds = 0; seconds < 60; ++seconds) {
            for (std::uint32_t hundredths = 0; hundredths < 100; ++hundredths) {
                const RunResult value = timeOf(minutes, seconds, hundredths);
                const std::string text =
                    twoDigits(minutes) + ":" + twoDigits(seconds) + ":" + twoDigits(hundredths);
                const RunResult parsed = RunResult::fromText(text);
                if (parsed != value) {
                    ADD_FAILURE() << text << " parsed as " << ::testing::PrintToString(parsed);
                    return;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zelvan
