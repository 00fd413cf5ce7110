// Megabyte inputs: a parser that searches the text anew at every "." or keeps every digit it
// meets would take quadratic time or memory here; these must finish and give the right value.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "results/result_parser_options.h"
#include "results/run_result.h"
#include "tests/results/run_result_test_support.h"

namespace zelvan {
namespace {

// This is 1,048,576, more than the 1,000,000 that the literal parser uses as its marker for no
// digit, so the expected values here are written out instead of computed by it.
constexpr std::size_t kMegabyte = 1 << 20;

std::string Repeated(char c) {
    return std::string(kMegabyte, c);
}

// No clock is read: a parser that turned quadratic would show as a run that hardly ends, a wrong
// reading as a failed row.
TEST(ResultParserHugeInput, MegabyteTexts) {
    const ResultParserOptions lax{.strict = false};
    const ResultParserOptions anyText{.firstWordOnly = false};
    // A dot with six or more characters after it restarts the scan, so nearly the whole megabyte
    // of dots does. In the row that begins with ">7" a restart must also drop the 7, or the time
    // would not be 12:34.
    const ResultParserOptions dotRestart{.firstWordOnly = false, .restartAtDot = true};
    // In the row of x after "+1" the nines are far too many for a time, and the plain number
    // reading then finds the 1.
    const ResultParserOptions laxNine{.xCountsAsNine = true, .strict = false};
    const RunResult none;
    const struct {
        const char* what;
        ResultParserOptions options;
        std::string text;
        RunResult expected;
    } cases[] = {
        {"digits", kSystemParserOptions, Repeated('7'), none},
        {"digits", lax, Repeated('7'), none},
        {"zeros then a count", lax, Repeated('0') + "7", ApplesOf(7)},
        {"blanks", kSystemParserOptions, Repeated(' '), none},
        {"blanks around a time", kSystemParserOptions, Repeated('\t') + "12:34" + Repeated(' '),
         TimeOf(0, 12, 34)},
        {"blanks around a time", anyText, ">" + Repeated(' ') + "12:34" + Repeated('\n'),
         TimeOf(0, 12, 34)},
        {"zero bytes", lax, std::string(kMegabyte, '\0'), none},
        {"x", laxNine, "+1" + Repeated('x'), ApplesOf(1)},
        {"dots", dotRestart, ">" + Repeated('.'), none},
        {"dots then a time", dotRestart, ">7" + Repeated('.') + "12:34", TimeOf(0, 12, 34)},
        {"dots then a count", dotRestart, ">" + Repeated('.') + " 12 apples", ApplesOf(12)},
        {"dots after the last space", dotRestart, "> apple" + Repeated('.') + "12:34",
         TimeOf(0, 12, 34)},
        {"dots without restart", anyText, ">7" + Repeated('.'), none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult value;
        EXPECT_EQ(RunResult::parse(value, c.text, c.options.firstWordOnly, false, c.options),
                  !c.expected.isEmpty());
        EXPECT_EQ(value, c.expected);
    }
}

}  // namespace
}  // namespace zelvan
