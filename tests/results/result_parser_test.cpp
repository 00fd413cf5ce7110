/*
 * Feeds tables of short texts to the result parser under different options and compares the whole
 * value, field by field, with the expected one. ExpectParses does the work for the tables: it
 * parses each text into a fresh value and, unless words are joined, parses it again through
 * fromText, so that both ways in must agree. One last test stands apart, because it starts from a
 * filled value to see that an early refusal leaves it alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "results/result_parser_options.h"
#include "results/run_result.h"
#include "tests/results/run_result_test_support.h"

namespace zelvan {
namespace {

using namespace std::string_view_literals;

// The text is a view with its own length, so that rows written with the sv suffix can hold zero
// bytes; a plain literal would end at the first one. The views point at string literals, which
// outlive the tables.
struct ParseCase {
    std::string_view text;
    RunResult expected;
};

// An empty expected value stands for a refused text: parse must then return false as well as leave
// the fresh value empty. The trace names the text, since the rows of a table share the same
// checks.
void ExpectParses(const ParseCase& c, const ResultParserOptions& options,
                  bool appendFollowingWords = false) {
    SCOPED_TRACE("text \"" + std::string(c.text) + "\"");
    RunResult value;
    const bool found =
        RunResult::parse(value, c.text, options.firstWordOnly, appendFollowingWords, options);
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(found, !c.expected.isEmpty());
    // In the calls here fromText is given no choice about joining words, so only rows without
    // joining can be compared with it.
    if (!appendFollowingWords) {
        EXPECT_EQ(RunResult::fromText(c.text, options), c.expected);
    }
}

// With three to six digits the last two are hundredths, the one or two before them seconds, and
// the rest minutes. Seconds of 60 or more carry, hundredths do not: "99:99" is 99 seconds and 99
// hundredths, which makes 1 minute, 39 seconds and 99 hundredths.
TEST(ResultParser, SystemSettings) {
    const RunResult none;
    // Other digit counts fall to the plain number, which must lie from 1 to 50 with only blanks
    // after it: "000000007" has nine digits and gives 7 apples, while "123:45:67" has seven, reads
    // as 123 and gives nothing. One foreign character may stand before the first digit, so
    // "a12:34" passes and "ab12:34" does not.
    const ParseCase cases[] = {
        {"10:00", TimeOf(0, 10, 0)},
        {"20:00", TimeOf(0, 20, 0)},
        {"00:12:34", TimeOf(0, 12, 34)},
        {"01:23:45", TimeOf(1, 23, 45)},
        {"12:34:56", TimeOf(12, 34, 56)},
        {"1:23", TimeOf(0, 1, 23)},
        {"123", TimeOf(0, 1, 23)},
        {"007", TimeOf(0, 0, 7)},
        {"99:99", TimeOf(1, 39, 99)},
        {"9:59:99", TimeOf(9, 59, 99)},
        {"99:99:99", TimeOf(100, 39, 99)},
        {"00:00:00", none},
        {"123:45:67", none},
        {"12:34:56:78", none},
        {"1234567890", none},
        {"000000007", ApplesOf(7)},
        {"1a2:3b4", TimeOf(0, 12, 34)},
        {"12.34", TimeOf(0, 12, 34)},
        {"7", ApplesOf(7)},
        {"07", ApplesOf(7)},
        {"12", ApplesOf(12)},
        {"50", ApplesOf(50)},
        {"51", none},
        {"0", none},
        {"1:2", none},
        {"7 apples", ApplesOf(7)},
        {"7x", none},
        {"12:34x", none},
        {"", none},
        {"   ", none},
        {"  12:34", TimeOf(0, 12, 34)},
        {"12:34 x", TimeOf(0, 12, 34)},
        {"abc", none},
        {"a12:34", TimeOf(0, 12, 34)},
        {"ab12:34", none},
        {"+7", ApplesOf(7)},
        {"-7", none},
        // Blanks are exactly space and \t to \r; bytes 128 to 255 and zero bytes are neither
        // blanks nor digits.
        {"\t\n\v\f\r 12:34\r\n", TimeOf(0, 12, 34)},
        {"\xA0"
         "12:34",
         TimeOf(0, 12, 34)},
        {"a\xA0"
         "12:34",
         none},
        {"12:34\xA0", none},
        {"12\xFF"
         "34",
         TimeOf(0, 12, 34)},
        {"12\0:34"sv, TimeOf(0, 12, 34)},
        {"12:34\0"sv, none},
        {"7\0"sv, none},
        // The ninth character from the first digit on is still read; the tenth ends the scan.
        {"1::::::23", TimeOf(0, 1, 23)},
        {"1:::::::23", none},
    };
    for (const auto& c : cases) {
        ExpectParses(c, kSystemParserOptions);
    }
}

TEST(ResultParser, OtherSettings) {
    const RunResult none;
    // Besides ignoring what surrounds the digits, lax mode takes one or two left-over digits as
    // apples: "01:23:45" gives the time and, from its "01", one apple.
    const ResultParserOptions lax{.strict = false};
    // The scan begins at the first ">", so "1>12:34" loses its leading 1 and a text without ">"
    // gives nothing.
    const ResultParserOptions anyText{.strict = true, .firstWordOnly = false};
    const ResultParserOptions laxAnyText{.strict = false, .firstWordOnly = false};
    // A restart lifts the strict checks and lets left-over digits count as apples, which is why
    // ">3. Name 01:23:45" has one apple beside its time.
    const ResultParserOptions dotRestart{.firstWordOnly = false, .restartAtDot = true};
    const ResultParserOptions tenSeconds{.minimumSeconds = 10};
    // A time equal to the minimum stays: "10:49" is cleared, "10:50" is not.
    const ResultParserOptions tenFifty{.minimumHundredths = 50, .minimumSeconds = 10};
    const ResultParserOptions laxTenSeconds{.strict = false, .minimumSeconds = 10};
    // The sign in "+1:2x" moves the first digit off index 0, so the x counts and 1, 2, 9 give 1
    // second 29. In "1:2x" it does not count, and the strict check stops at it.
    const ResultParserOptions nine{.xCountsAsNine = true};
    // An x in the first two places does not count, so "ax12:34" stays a plain 12:34.
    const ResultParserOptions laxNine{.xCountsAsNine = true, .strict = false};
    const struct {
        const char* setting;
        ResultParserOptions options;
        ParseCase parse;
    } cases[] = {
        {"lax", lax, {"1:2", ApplesOf(12)}},
        {"lax", lax, {"51", ApplesOf(51)}},
        {"lax", lax, {"99", ApplesOf(99)}},
        {"lax", lax, {"12:34x", TimeOf(0, 12, 34)}},
        {"lax", lax, {"1:23", TimeOf(0, 1, 23, 1)}},
        {"lax", lax, {"01:23:45", TimeOf(1, 23, 45, 1)}},
        {"lax", lax, {"7x", ApplesOf(7)}},
        {"lax", lax, {"ab7", ApplesOf(7)}},
        {"lax", lax, {"00", none}},
        // The number reading: one sign, 32 bits, "-" negates modulo 2^32.
        {"lax", lax, {"+0000000050x", ApplesOf(50)}},
        {"lax", lax, {"-4294967295", ApplesOf(1)}},
        {"lax", lax, {"-4294967296", none}},
        {"lax", lax, {"4294967297", none}},
        {"lax", lax, {"+-0000000007", none}},
        {"lax", lax, {"0000000000000000000000007", ApplesOf(7)}},
        {"any text", anyText, {"> 12:34 ", TimeOf(0, 12, 34)}},
        {"any text", anyText, {"12:34", none}},
        {"any text", anyText, {"<td>12:34</td>", none}},
        {"any text", anyText, {"1>12:34", TimeOf(0, 12, 34)}},
        {"any text", anyText, {">x12:34", none}},
        {"any text", anyText, {">  7  ", ApplesOf(7)}},
        {"any text", anyText, {"> 7 apples", none}},
        {"lax any text", laxAnyText, {"<td>12:34</td>", TimeOf(0, 12, 34)}},
        {"lax any text", laxAnyText, {"12 > 7 apples", ApplesOf(7)}},
        {"lax any text", laxAnyText, {"12 apples", none}},
        {"dot restart", dotRestart, {">3. Name 12 apples", ApplesOf(12)}},
        {"dot restart", dotRestart, {">3. Name 01:23:45", TimeOf(1, 23, 45, 1)}},
        // Fewer than six characters after the dot: no restart, the strict checks apply.
        {"dot restart", dotRestart, {">3.12345", TimeOf(31, 23, 45)}},
        {"dot restart", dotRestart, {">3.123456", TimeOf(12, 34, 56, 12)}},
        // The last space lies before the dot: the scan resumes after the dot, never before.
        {"dot restart", dotRestart, {">1 2.345678", TimeOf(34, 56, 78, 34)}},
        // "apple" but no space before the last one: resume after the dot.
        {"dot restart", dotRestart, {">7 apples.123456", TimeOf(12, 34, 56, 12)}},
        // A later dot restarts again.
        {"dot restart", dotRestart, {">1 2.345678.901234", TimeOf(90, 12, 34, 90)}},
        {"minimum 10 s", tenSeconds, {"9:99", none}},
        {"minimum 10 s", tenSeconds, {"10:00", TimeOf(0, 10, 0)}},
        {"minimum 10 s", tenSeconds, {"01:00:00", TimeOf(1, 0, 0)}},
        {"minimum 10 s", tenSeconds, {"7", ApplesOf(7)}},
        {"minimum 10.50 s", tenFifty, {"10:49", none}},
        {"minimum 10.50 s", tenFifty, {"10:50", TimeOf(0, 10, 50)}},
        // The minimum clears the time only; the count of the left-over digit stays.
        {"lax minimum 10 s", laxTenSeconds, {"1:23", ApplesOf(1)}},
        {"nine", nine, {"1:2x", none}},
        {"nine", nine, {"+1:2x", TimeOf(0, 1, 29)}},
        {"lax nine", laxNine, {"a1:2x", TimeOf(0, 1, 29, 1)}},
        {"lax nine", laxNine, {"a12:3X", TimeOf(0, 12, 39)}},
        {"lax nine", laxNine, {"ax12:34", TimeOf(0, 12, 34)}},
        {"lax nine", laxNine, {"..x", ApplesOf(9)}},
        // Nines without any real digit never make a time.
        {"lax nine", laxNine, {".:xxx", none}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        ExpectParses(c.parse, c.options);
    }
}

// Joining can turn a readable text into a refused one: "7 apples" becomes "7apples", whose letters
// fail the strict check, while the first word alone gives 7 apples.
TEST(ResultParser, AppendFollowingWordsJoinsEveryWord) {
    const ParseCase cases[] = {
        {"12 :34", TimeOf(0, 12, 34)},
        {" 1 2\t:\n3 4 ", TimeOf(0, 12, 34)},
        {"7 apples", RunResult{}},
        {"", RunResult{}},
    };
    for (const auto& c : cases) {
        ExpectParses(c, kSystemParserOptions, true);
    }
}

// The strict check comes before the first write to the value. So a false return does not mean that
// the value is empty, only that this text gave nothing.
TEST(ResultParser, EarlyStrictEndLeavesTheCallersValueUntouched) {
    // Four different non-zero fields, so that a write to one of them would show.
    RunResult value = TimeOf(1, 2, 3, 4);
    EXPECT_FALSE(RunResult::parse(value, "ab12:34", true, false));
    EXPECT_EQ(value, TimeOf(1, 2, 3, 4));
}

}  // namespace
}  // namespace zelvan
