#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "tests/support/recording_bytes.h"

namespace zelvan::analysis_test {

inline testing::RecordingPlan FinishedRun(std::uint32_t hundredths,
                                          std::string level = "QWQUU001.LEV") {
    testing::RecordingPlan plan;
    plan.levelName = std::move(level);
    plan.events = {{0.5, 3}, {testing::TimeForHundredths(hundredths), 0}};
    return plan;
}

// Scores in these tests are known only if no 30-byte block happens to start with a byte that
// counts; the fixtures are checked for that rather than trusted.
inline std::vector<unsigned char> WithoutCountingBlocks(std::vector<unsigned char> bytes) {
    for (std::size_t at = 0; at + 30 <= bytes.size(); at += 30) {
        EXPECT_FALSE(bytes[at] > 90 && bytes[at] < 100) << "fixture block at " << at << " counts";
    }
    return bytes;
}

// A code page that lacks everything beyond ASCII, as a narrow code page would: the existence
// test still finds the file by its UTF-16 path, while the readers open the narrowed path.
class AsciiCodePage final : public CodePage {
  public:
    std::string narrow(std::u16string_view text) const override {
        std::string out;
        for (const char16_t c : text) {
            out += c < 0x80 ? static_cast<char>(c) : '?';
        }
        return out;
    }
    std::u16string widen(std::string_view text) const override {
        std::u16string out;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            out += byte < 0x80 ? char16_t{byte} : u'\uFFFD';
        }
        return out;
    }
};

}  // namespace zelvan::analysis_test
