/*
 * Pins the texts made from results and checks that the parser reads them back. Two tables fix the
 * exact output of numberText and toText, padding included. Two sweeps then run through 100 minutes
 * by 60 seconds by 100 hundredths, turn each value into text and parse it again with the default
 * options; one uses the display text, the other a text with two digits in each field.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "results/run_result.h"
#include "tests/results/run_result_test_support.h"

namespace zelvan {
namespace {

std::string Blanks(std::size_t n) {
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

// Times are filled up with blanks on the left to twelve characters, and longer ones are not cut.
// Apple counts from 10 on get three blanks whatever their length, so "100 apples" comes out 13
// wide. A time hides the apples beside it, and only minutes are split: 4294967295 minutes are
// 71582788 hours and 15 minutes, while seconds and hundredths print as they are.
TEST(ResultText, DisplayTexts) {
    const struct {
        RunResult value;
        std::string text;
    } cases[] = {
        {TimeOf(0, 10, 0), Blanks(5) + "0:10,00"},
        {TimeOf(0, 20, 0), Blanks(5) + "0:20,00"},
        {TimeOf(0, 9, 5), Blanks(5) + "0:09,05"},
        {TimeOf(0, 0, 1), Blanks(5) + "0:00,01"},
        {TimeOf(12, 34, 56), Blanks(4) + "12:34,56"},
        {TimeOf(59, 59, 99), Blanks(4) + "59:59,99"},
        {TimeOf(60, 0, 0), Blanks(2) + "1:00:00,00"},
        {TimeOf(125, 7, 3), Blanks(2) + "2:05:07,03"},
        {TimeOf(600, 0, 0), Blanks(1) + "10:00:00,00"},
        {TimeOf(6000, 0, 0), "100:00:00,00"},
        {TimeOf(60000, 0, 0), "1000:00:00,00"},
        {TimeOf(0, 15, 0, 3), Blanks(5) + "0:15,00"},
        {TimeOf(0, 10, 100), Blanks(4) + "0:10,100"},
        {TimeOf(4294967295u, 4294967295u, 4294967295u), "71582788:15:4294967295,4294967295"},
        {ApplesOf(1), Blanks(5) + "1 apple"},
        {ApplesOf(2), Blanks(4) + "2 apples"},
        {ApplesOf(9), Blanks(4) + "9 apples"},
        {ApplesOf(10), Blanks(3) + "10 apples"},
        {ApplesOf(50), Blanks(3) + "50 apples"},
        {ApplesOf(99), Blanks(3) + "99 apples"},
        {ApplesOf(100), Blanks(3) + "100 apples"},
        {RunResult{}, Blanks(12)},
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
                const RunResult value = TimeOf(minutes, seconds, hundredths);
                // The value 0:00,00 is the empty result, whose display text is blanks and not a
                // time.
                if (!value.hasTime()) {
                    continue;
                }
                // From 60 minutes on the text looks like "1:05:07,03". Its plain number would be
                // the 1, but a colon follows, so the strict reading refuses that too and the
                // result is empty.
                const RunResult expected = minutes < 60 ? value : RunResult{};
                const RunResult parsed = RunResult::fromText(value.toText());
                // Compared by hand so that the first mismatch ends the test; a check in each round
                // could print up to 600,000 failures.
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
    // Adds at most one zero, which is enough for the values below 100 used here.
    auto twoDigits = [](std::uint32_t n) {
        return std::string(n < 10 ? "0" : "") + RunResult::numberText(n);
    };
    for (std::uint32_t minutes = 0; minutes < 100; ++minutes) {
        for (std::uint32_t seconds = 0; seconds < 60; ++seconds) {
            for (std::uint32_t hundredths = 0; hundredths < 100; ++hundredths) {
                // Zero needs no exception here: "00:00:00" parses to the empty result, which
                // equals this value. The six digits leave the minutes as a pair, and the default
                // options must not count that pair as apples too.
                const RunResult value = TimeOf(minutes, seconds, hundredths);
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
