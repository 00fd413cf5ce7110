// The parser collects the digits of a text left to right, skipping whatever stands between
// them, and assigns them from the right: hundredths, seconds, then minutes. One or two digits
// are an apple count instead.
//
// Implementation notes. Every step is linear in the input and allocates nothing beyond one
// copy of the words when following words are appended:
// - only the first six digits are stored: a longer list can be neither a time nor a count, so
//   its digits are never read (the "x as nine" rule can make it arbitrarily long);
// - the restart at a "." searches the text for its last space and for "apple"; the text never
//   changes during a parse, so those searches are made once and not at every dot.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "results/number_reading.h"
#include "results/run_result.h"
#include "results/text_chars.h"

namespace zelvan {

namespace {

// Digits taken after the first one lie at most this many places after it.
constexpr std::size_t kDigitWindow = 8;
// A time must end less than this many places after its first digit.
constexpr std::size_t kTimeSpan = 12;
// A "." restarts the scan only when at least this many characters follow it.
constexpr std::size_t kDotTail = 6;
constexpr std::uint32_t kMostApples = 50;

class DigitList {
  public:
    void append(std::uint32_t digit) {
        if (count_ < kKept) {
            digits_[count_] = digit;
        }
        ++count_;
    }
    void clear() { count_ = 0; }
    void removeLast(std::size_t n) { count_ -= n; }
    std::size_t size() const { return count_; }
    // Valid while the list has never held more than six digits.
    std::uint32_t operator[](std::size_t index) const { return digits_[index]; }

  private:
    static constexpr std::size_t kKept = 6;
    std::array<std::uint32_t, kKept> digits_{};
    std::size_t count_ = 0;
};

struct ParseText {
    std::string joined;  // holds the words only when following words are appended
    std::string_view text;
    std::size_t start = 0;
};

ParseText SelectText(std::string_view input, bool firstWordOnly, bool appendFollowingWords) {
    ParseText result;
    if (!firstWordOnly) {
        result.text = input;
        result.start = std::min(input.find('>'), input.size());
        return result;
    }
    std::size_t pos = 0;
    auto nextWord = [&]() -> std::string_view {
        while (pos < input.size() && IsResultBlank(input[pos])) {
            ++pos;
        }
        const std::size_t begin = pos;
        while (pos < input.size() && !IsResultBlank(input[pos])) {
            ++pos;
        }
        return input.substr(begin, pos - begin);
    };
    result.text = nextWord();
    if (appendFollowingWords) {
        result.joined.reserve(input.size() - (pos - result.text.size()));
        result.joined.append(result.text);
        for (std::string_view word = nextWord(); !word.empty(); word = nextWord()) {
            result.joined.append(word);
        }
        result.text = result.joined;
    }
    return result;
}

// Where the scan resumes after a restarting ".": the last space of the text, or, when the text
// mentions "apple", the space before that one, so that a count followed by its unit is found.
// npos when there is no such space; the caller then resumes right after the dot.
std::size_t RestartTarget(std::string_view text) {
    const std::size_t lastSpace = text.rfind(' ');
    if (lastSpace == std::string_view::npos || text.find("apple") == std::string_view::npos) {
        return lastSpace;
    }
    return lastSpace == 0 ? std::string_view::npos : text.rfind(' ', lastSpace - 1);
}

bool MayPrecedeNine(char c) {
    return IsResultDigit(c) || c == '.' || c == ',' || c == ':' || c == 'x' || c == 'X';
}

struct Scan {
    DigitList digits;
    std::optional<std::size_t> firstDigit;
    std::size_t lastDigit = 0;
    bool restarted = false;
};

Scan ScanDigits(std::string_view text, std::size_t start, const ResultParserOptions& options) {
    Scan scan;
    const std::size_t target = options.restartAtDot ? RestartTarget(text) : std::string_view::npos;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (options.xCountsAsNine && i >= 2 && scan.firstDigit != std::size_t{0} &&
            (c == 'x' || c == 'X') && MayPrecedeNine(text[i - 1])) {
            scan.digits.append(9);
            scan.lastDigit = i;
        }
        if (IsResultDigit(c)) {
            if (!scan.firstDigit) {
                scan.firstDigit = i;
            } else if (i - *scan.firstDigit > kDigitWindow) {
                break;
            }
            scan.lastDigit = i;
            scan.digits.append(static_cast<std::uint32_t>(c - '0'));
        } else if (options.restartAtDot && c == '.' && text.size() - i - 1 >= kDotTail) {
            scan.digits.clear();
            scan.firstDigit.reset();
            scan.restarted = true;
            // Never back before the dot, so the scan stays linear.
            if (target != std::string_view::npos && target > i) {
                i = target;
            }
        }
    }
    return scan;
}

bool OnlyBlanks(std::string_view text) {
    for (const char c : text) {
        if (!IsResultBlank(c)) {
            return false;
        }
    }
    return true;
}

// The character at the start position itself is not examined: with the first word it may be a
// sign or a letter, otherwise it is the ">".
bool PassesStrictChecks(std::string_view text, std::size_t start, const Scan& scan) {
    if (!scan.firstDigit) {
        return false;
    }
    const std::size_t leadingBegin = std::min(start + 1, *scan.firstDigit);
    return OnlyBlanks(text.substr(leadingBegin, *scan.firstDigit - leadingBegin)) &&
           OnlyBlanks(text.substr(scan.lastDigit + 1));
}

void ConvertTime(RunResult& value, DigitList& digits) {
    std::size_t n = digits.size();
    value.hundredths = 10 * digits[n - 2] + digits[n - 1];
    n -= 2;
    value.seconds = digits[n - 1];
    if (n >= 2) {
        value.seconds = 10 * digits[n - 2] + digits[n - 1];
        n -= 2;
        while (value.seconds >= 60) {
            ++value.minutes;
            value.seconds -= 60;
        }
        std::uint32_t rest = 0;
        for (std::size_t k = 0; k < n; ++k) {
            rest = 10 * rest + digits[k];
        }
        value.minutes += rest;
    }
    digits.removeLast(digits.size() - n);
}

void ReadCount(RunResult& value, std::string_view text, std::size_t start, bool firstWordOnly,
               bool strict) {
    std::string_view source;
    if (firstWordOnly) {
        source = text;
    } else if (start < text.size()) {
        source = text.substr(start + 1);
    } else {
        return;
    }
    if (source.empty()) {
        return;
    }
    const std::optional<NumberReading> number = ReadUnsignedNumber(source);
    if (!number || number->value < 1 || number->value > kMostApples) {
        return;
    }
    if (strict && !OnlyBlanks(source.substr(number->end))) {
        return;
    }
    value.apples = number->value;
}

}  // namespace

bool RunResult::parse(RunResult& value, std::string_view text, bool firstWordOnly,
                      bool appendFollowingWords, const ResultParserOptions& options) {
    const ParseText selected = SelectText(text, firstWordOnly, appendFollowingWords);
    Scan scan = ScanDigits(selected.text, selected.start, options);

    if (options.strict && !scan.restarted &&
        !PassesStrictChecks(selected.text, selected.start, scan)) {
        return false;
    }

    const std::size_t count = scan.digits.size();
    if (count >= 3 && count <= 6 && scan.firstDigit &&
        scan.lastDigit - *scan.firstDigit < kTimeSpan) {
        ConvertTime(value, scan.digits);
    }

    RunResult minimum;
    minimum.seconds = options.minimumSeconds;
    minimum.hundredths = options.minimumHundredths;
    if (lessThan(value, minimum)) {
        value.minutes = 0;
        value.seconds = 0;
        value.hundredths = 0;
    }

    if (!options.strict || scan.restarted) {
        if (scan.digits.size() == 1) {
            value.apples = scan.digits[0];
        } else if (scan.digits.size() == 2) {
            value.apples = 10 * scan.digits[0] + scan.digits[1];
        }
    }

    if (value.isEmpty()) {
        ReadCount(value, selected.text, selected.start, firstWordOnly, options.strict);
    }
    return !value.isEmpty();
}

RunResult RunResult::fromText(std::string_view text, const ResultParserOptions& options) {
    RunResult value;
    parse(value, text, options.firstWordOnly, false, options);
    return value;
}

}  // namespace zelvan
