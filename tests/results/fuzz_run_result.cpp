// Feeds arbitrary bytes to the parser under the system's settings and, with the first byte
// choosing the settings, under every other combination; checks what every value must satisfy
// and compares the parser with a literal transcription of its rules.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "results/result_parser_options.h"
#include "results/run_result.h"
#include "tests/results/literal_result_parser.h"

namespace {

using zelvan::ResultParserOptions;
using zelvan::RunResult;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// Every value the parser makes has normalised fields, whatever the settings: seconds carry
// into minutes, at most two minute digits, counts of at most two digits or at most 50.
void CheckValue(const RunResult& value, bool found) {
    Check(found == !value.isEmpty(), "result is whether the value is non-empty");
    Check(value.seconds < 60, "seconds below 60");
    Check(value.hundredths < 100, "hundredths below 100");
    Check(value.minutes <= 100, "minutes at most 100");
    Check(value.apples <= 99, "apples at most 99");
    const std::string text = value.toText();
    Check(text.size() == 12, "display text is 12 characters");
    Check(value.hasTime() || value.apples != 0 || text == std::string(12, ' '),
          "only the empty result is all blanks");
}

struct Minimum {
    std::uint32_t seconds;
    std::uint32_t hundredths;
};

constexpr Minimum kMinimums[] = {
    {0, 0},
    {0, 1},
    {10, 0},
    {10, 50},
    {59, 99},
    {0, 150},
    {200, 0},
    {std::numeric_limits<std::uint32_t>::max(), std::numeric_limits<std::uint32_t>::max()},
};

// Keeps the naive comparison fast; it is quadratic on dots by design.
constexpr std::size_t kLiteralLimit = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const RunResult system = RunResult::fromText(bytes);
    CheckValue(system, !system.isEmpty());
    Check(!system.hasTime() || system.apples == 0, "system: never a time and a count");
    Check(system.hasTime() || system.apples == 0 || system.apples <= 50, "system: counts 1 to 50");

    if (size == 0) {
        return 0;
    }
    const std::uint8_t settings = data[0];
    const Minimum minimum = kMinimums[settings >> 5];
    ResultParserOptions options;
    options.xCountsAsNine = (settings & 1u) != 0;
    options.strict = (settings & 2u) != 0;
    options.firstWordOnly = (settings & 4u) != 0;
    options.restartAtDot = (settings & 8u) != 0;
    options.minimumSeconds = minimum.seconds;
    options.minimumHundredths = minimum.hundredths;
    const bool appendFollowingWords = (settings & 16u) != 0;
    const std::string_view text = bytes.substr(1);

    RunResult value;
    const bool found =
        RunResult::parse(value, text, options.firstWordOnly, appendFollowingWords, options);
    CheckValue(value, found);
    if (options.strict && !options.restartAtDot) {
        Check(!value.hasTime() || value.apples == 0, "strict: never a time and a count");
        Check(value.apples <= 50, "strict: counts 1 to 50");
    }
    if (value.hasTime()) {
        RunResult least;
        least.seconds = minimum.seconds;
        least.hundredths = minimum.hundredths;
        Check(!RunResult::lessThan(value, least), "no time below the minimum survives");
    }
    if (!appendFollowingWords) {
        Check(RunResult::fromText(text, options) == value, "fromText is parse of a new value");
    }
    if (text.size() <= kLiteralLimit) {
        RunResult expected;
        const bool expectedFound = zelvan::literal::Parse(expected, text, options.firstWordOnly,
                                                          appendFollowingWords, options);
        Check(expected == value && expectedFound == found, "matches the literal rules");
    }
    return 0;
}
