/*
 * Turns one result text into a time or an apple count in stages: pick the text and the start of
 * the scan, collect digits, check what surrounds them, build a time, clear it if it is below the
 * minimum, then take left-over digits as apples. If the value is still empty, ReadNumber reads the
 * text as a plain count from 1 to 50. The digit list and the first and last digit positions pass
 * from stage to stage, so the stages cannot be reordered.
 */
#pragma once

// A word-for-word transcription of the parser's rules, kept naive on purpose (searches anew at
// every restarting "." and keeps every digit) so that the fuzzer can check the linear parser
// against it on small inputs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "results/result_parser_options.h"
#include "results/run_result.h"

namespace zelvan::literal {

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Writes number and end only on success; end is the index just after the last digit.
inline bool ReadNumber(std::string_view source, std::uint32_t& number, std::size_t& end) {
    std::size_t pos = 0;
    while (pos < source.size() && IsBlank(source[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < source.size() && (source[pos] == '+' || source[pos] == '-')) {
        negative = source[pos] == '-';
        ++pos;
    }
    std::uint64_t magnitude = 0;
    bool anyDigit = false;
    while (pos < source.size() && IsDigit(source[pos])) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(source[pos] - '0');
        // Tested after each digit, so the 64-bit product cannot overflow, and leading zeros never
        // trip it.
        if (magnitude > 0xFFFFFFFFu) {
            return false;
        }
        anyDigit = true;
        ++pos;
    }
    if (!anyDigit) {
        return false;
    }
    // A minus negates modulo 2^32: "-4294967295" gives 1 and "-7" gives 4294967289. A magnitude of
    // 0 wraps back to 0 in the cast.
    number = static_cast<std::uint32_t>(negative ? (0x100000000u - magnitude) : magnitude);
    end = pos;
    return true;
}

// Inputs must be shorter than the "none" marker of the first-digit position.
inline bool Parse(RunResult& value, std::string_view input, bool firstWordOnly,
                  bool appendFollowingWords, const ResultParserOptions& o) {
    constexpr std::size_t kNone = 1000000;
    std::string text;
    std::size_t start = 0;
    if (firstWordOnly) {
        std::size_t pos = 0;
        bool first = true;
        // Blanks between joined words are dropped, so "12 :34" is scanned as "12:34"; without
        // joining the loop runs once.
        while (first || appendFollowingWords) {
            first = false;
            while (pos < input.size() && IsBlank(input[pos])) {
                ++pos;
            }
            if (pos == input.size()) {
                break;
            }
            while (pos < input.size() && !IsBlank(input[pos])) {
                text += input[pos++];
            }
        }
    } else {
        text = std::string(input);
        start = text.find('>');
        if (start == std::string::npos) {
            start = text.size();
        }
    }

    std::vector<std::uint32_t> digits;
    std::size_t firstDigit = kNone;
    std::size_t lastDigit = 0;
    bool dot = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        // The x rule is off while the first digit sits at index 0: "1:2x" gets no nine, "+1:2x"
        // yields 1, 2, 9. Before any digit kNone passes this test, so "..x" collects a 9.
        if (o.xCountsAsNine && i >= 2 && firstDigit != 0 && (c == 'x' || c == 'X')) {
            const char b = text[i - 1];
            if (IsDigit(b) || b == '.' || b == ',' || b == ':' || b == 'x' || b == 'X') {
                digits.push_back(9);
                lastDigit = i;
            }
        }
        if (IsDigit(c)) {
            if (firstDigit == kNone) {
                firstDigit = i;
            } else if (i > firstDigit + 8) {
                // For "1234567890" lastDigit stays at 8, so the strict check below meets the
                // unread 0 and refuses the text.
                break;
            }
            lastDigit = i;
            digits.push_back(static_cast<std::uint32_t>(c - '0'));
        } else if (o.restartAtDot && c == '.' && text.size() - i - 1 >= 6) {
            digits.clear();
            firstDigit = kNone;
            dot = true;
            const std::size_t p = i;
            // Resumes after the last space, or after the one before it if "apple" occurs: in ">3.
            // Name 12 apples" that is index 8, so 1 and 2 are read next.
            if (text.find(' ') != std::string::npos) {
                i = text.rfind(' ');
            }
            bool noSpace = false;
            if (text.find("apple") != std::string::npos) {
                const std::size_t before = i == 0 ? std::string::npos : text.rfind(' ', i - 1);
                if (before == std::string::npos) {
                    noSpace = true;
                } else {
                    i = before;
                }
            }
            // Jumping back would meet the same dot again without end, so the scan resumes right
            // after the dot at the earliest.
            if (i < p || noSpace) {
                i = p;
            }
        }
    }

    if (o.strict && !dot) {
        if (firstDigit == kNone) {
            return false;
        }
        // The character at start is exempt: "a12:34" passes, "ab12:34" fails. These checks return
        // before value is written.
        for (std::size_t k = start + 1; k < firstDigit; ++k) {
            if (!IsBlank(text[k])) {
                return false;
            }
        }
        for (std::size_t k = lastDigit + 1; k < text.size(); ++k) {
            if (!IsBlank(text[k])) {
                return false;
            }
        }
    }

    // Real digits end eight places after the first, so only nines from an x can reach the limit of
    // 12.
    if (digits.size() >= 3 && digits.size() <= 6 && firstDigit != kNone &&
        lastDigit < firstDigit + 12) {
        value.hundredths = 10 * digits[digits.size() - 2] + digits.back();
        digits.resize(digits.size() - 2);
        // With three digits this one stays in the list, so "1:23" in lax mode is 1 second 23 and
        // also one apple.
        value.seconds = digits.back();
        if (digits.size() >= 2) {
            value.seconds = 10 * digits[digits.size() - 2] + digits.back();
            digits.resize(digits.size() - 2);
            // Seconds from 60 to 99 carry into the minutes: "99:99:99" gives 1 + 99 minutes and 39
            // seconds. The minutes are added to what value already holds, so it has to come in
            // empty.
            while (value.seconds >= 60) {
                value.minutes += 1;
                value.seconds -= 60;
            }
            std::uint32_t rest = 0;
            for (const std::uint32_t d : digits) {
                rest = rest * 10 + d;
            }
            value.minutes += rest;
        }
    }

    RunResult minimum;
    minimum.seconds = o.minimumSeconds;
    minimum.hundredths = o.minimumHundredths;
    if (RunResult::lessThan(value, minimum)) {
        value.minutes = 0;
        value.seconds = 0;
        value.hundredths = 0;
    }

    // Strict mode takes left-over digits only after a restart: "1:2" gives 12 apples in lax mode
    // and nothing in strict mode.
    if (!o.strict || dot) {
        if (digits.size() == 1) {
            value.apples = digits[0];
        } else if (digits.size() == 2) {
            value.apples = 10 * digits[0] + digits[1];
        }
    }

    if (value.isEmpty()) {
        std::string_view source;
        bool hasSource = false;
        if (firstWordOnly) {
            source = text;
            hasSource = !text.empty();
        } else if (start < text.size()) {
            source = std::string_view(text).substr(start + 1);
            hasSource = true;
        }
        std::uint32_t number = 0;
        std::size_t end = 0;
        if (hasSource && ReadNumber(source, number, end) && number >= 1 && number <= 50) {
            bool onlyBlanksFollow = true;
            for (std::size_t k = end; k < source.size(); ++k) {
                onlyBlanksFollow = onlyBlanksFollow && IsBlank(source[k]);
            }
            if (!o.strict || onlyBlanksFollow) {
                value.apples = number;
            }
        }
    }
    return !value.isEmpty();
}

}  // namespace zelvan::literal
