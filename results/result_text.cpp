#include "results/run_result.h"

#include <cstddef>

namespace zelvan {

namespace {

constexpr std::size_t kFieldWidth = 12;

void AppendTwoDigits(std::string& text, std::uint32_t n) {
    if (n < 10) {
        text += '0';
    }
    text += RunResult::numberText(n);
}

std::string TimeText(const RunResult& value) {
    std::string text;
    if (value.minutes < 60) {
        text = RunResult::numberText(value.minutes);
    } else {
        text = RunResult::numberText(value.minutes / 60);
        text += ':';
        AppendTwoDigits(text, value.minutes % 60);
    }
    text += ':';
    AppendTwoDigits(text, value.seconds);
    text += ',';
    AppendTwoDigits(text, value.hundredths);
    // Right-align; a text that is already too long is shown whole rather than cut.
    if (text.size() < kFieldWidth) {
        text.insert(0, kFieldWidth - text.size(), ' ');
    }
    return text;
}

std::string ApplesText(std::uint32_t apples) {
    // The prefixes alone right-align counts below 100; "1 apple" is one letter shorter than
    // the plural and so gets one blank more.
    std::string text = "   ";
    if (apples < 10) {
        text += ' ';
    }
    if (apples == 1) {
        text += " 1 apple";
    } else {
        text += RunResult::numberText(apples);
        text += " apples";
    }
    return text;
}

}  // namespace

std::string RunResult::toText() const {
    if (hasTime()) {
        return TimeText(*this);
    }
    if (apples != 0) {
        return ApplesText(apples);
    }
    return std::string(kFieldWidth, ' ');
}

std::string RunResult::numberText(std::uint32_t n) {
    char digits[10];
    std::size_t start = sizeof digits;
    do {
        digits[--start] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    return std::string(digits + start, sizeof digits - start);
}

}  // namespace zelvan
