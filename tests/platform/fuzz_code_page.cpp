// The code page conversions on any input, read both as 8-bit text and as UTF-16 code units:
// widening never makes a lone surrogate nor more code units than bytes, narrowing always makes
// text that widens back to the input with each lone surrogate replaced, widening what was
// narrowed from a widened text gives that text again, and the input round-trips exactly when
// the code page says it does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace {

bool IsHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The text with every surrogate that is not half of a pair replaced by U+FFFD.
std::u16string WithoutLoneSurrogates(std::u16string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsHigh(text[i]) && i + 1 < text.size() && IsLow(text[i + 1])) {
            out += text[i];
            out += text[i + 1];
            ++i;
        } else {
            out += IsHigh(text[i]) || IsLow(text[i]) ? u'\uFFFD' : text[i];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const zelvan::Utf8CodePage codePage;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string wide = codePage.widen(bytes);
    if (wide.size() > bytes.size() || WithoutLoneSurrogates(wide) != wide ||
        codePage.widen(codePage.narrow(wide)) != wide ||
        codePage.roundTrips(bytes) != (codePage.narrow(wide) == bytes)) {
        std::abort();
    }

    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    }
    if (codePage.widen(codePage.narrow(text)) != WithoutLoneSurrogates(text)) {
        std::abort();
    }
    return 0;
}
