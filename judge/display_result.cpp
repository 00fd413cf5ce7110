/*
 * Reads a result back from its display text and derives plain numbers from it.
 * ResultFromDisplayText skips leading blanks, hands the rest to the apple or the time parser, and
 * accepts the value only when its toText gives the original text, blanks included. The parsers can
 * therefore be lenient about zeros and padding, but must refuse numbers that do not fit.
 */
#include "judge/display_result.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <vector>

namespace zelvan {
namespace {

// Digits only, no sign, fitting 32 bits; leading zeros are left for the round trip to judge.
std::optional<std::uint32_t> Number(std::string_view digits) {
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A value above 4294967295 is reported as out of range, so "4294967296" is refused rather than
    // wrapped.
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<RunResult> CountFromText(std::string_view text) {
    for (const std::string_view unit : {std::string_view(" apples"), std::string_view(" apple")}) {
        // The strict size test leaves at least one character for the number: "12 apples" gives 12,
        // while " apples" alone matches nothing.
        if (text.size() > unit.size() && text.substr(text.size() - unit.size()) == unit) {
            const std::optional<std::uint32_t> count =
                Number(text.substr(0, text.size() - unit.size()));
            if (!count) {
                return std::nullopt;
            }
            RunResult value;
            value.apples = *count;
            return value;
        }
    }
    return std::nullopt;
}

// [H:]M:SS,HH, the fields split at ":" and at the last ",".
std::optional<RunResult> TimeFromText(std::string_view text) {
    const std::size_t comma = text.rfind(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    std::vector<std::string_view> fields;
    std::string_view rest = text.substr(0, comma);
    for (std::size_t colon = rest.find(':'); colon != std::string_view::npos;
         colon = rest.find(':')) {
        fields.push_back(rest.substr(0, colon));
        rest.remove_prefix(colon + 1);
    }
    fields.push_back(rest);
    // Two fields are minutes and seconds, three have hours in front; "5,00" has one and is
    // refused. This also keeps the index of the minutes below in range.
    if (fields.size() != 2 && fields.size() != 3) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> numbers;
    for (const std::string_view field : fields) {
        const std::optional<std::uint32_t> number = Number(field);
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    const std::optional<std::uint32_t> hundredths = Number(text.substr(comma + 1));
    if (!hundredths) {
        return std::nullopt;
    }
    RunResult value;
    value.hundredths = *hundredths;
    value.seconds = numbers.back();
    // Hours are folded into minutes, in 64 bits because the product can exceed 32: "1:02:03,45"
    // gives 1 * 60 + 2 = 62 minutes.
    std::uint64_t minutes = numbers[numbers.size() - 2];
    if (numbers.size() == 3) {
        minutes += std::uint64_t{numbers[0]} * 60;
    }
    if (minutes > UINT32_MAX) {
        return std::nullopt;
    }
    value.minutes = static_cast<std::uint32_t>(minutes);
    return value;
}

}  // namespace

std::optional<RunResult> ResultFromDisplayText(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    std::optional<RunResult> value;
    if (first == std::string_view::npos) {
        // Any number of blanks gets here; the round trip below refuses a wrong width.
        value = RunResult{};
    } else {
        const std::string_view shown = text.substr(first);
        value = shown.find(" apple") != std::string_view::npos ? CountFromText(shown)
                                                               : TimeFromText(shown);
    }
    // The round trip is the proof: only a value that is shown as exactly this text is it.
    if (!value || value->toText() != text) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint64_t> TotalHundredths(const RunResult& result) {
    if (!result.hasTime()) {
        return std::nullopt;
    }
    // Widened before multiplying, so large minutes cannot overflow: 62 minutes, 3 seconds and 45
    // hundredths give 3723 * 100 + 45 = 372345.
    return (std::uint64_t{result.minutes} * 60 + result.seconds) * 100 + result.hundredths;
}

std::optional<std::uint32_t> AppleCount(const RunResult& result) {
    if (result.hasTime() || result.apples == 0) {
        return std::nullopt;
    }
    return result.apples;
}

}  // namespace zelvan
