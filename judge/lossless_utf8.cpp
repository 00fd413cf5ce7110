/*
 * Converts UTF-16 to UTF-8 and back without losing lone surrogates, which travel as three-byte
 * forms that strict UTF-8 forbids. The way back cuts the text at those forms, decodes them by hand
 * and leaves the stretches between them to the code page.
 */
#include "judge/lossless_utf8.h"

#include <cstddef>

#include "platform/code_page.h"
#include "platform/unicode.h"

namespace zelvan {
namespace {

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// ED A0..BF xx is a surrogate's form: never valid UTF-8, so never part of a character that
// starts before it.
bool IsSurrogateAt(std::string_view text, std::size_t index) {
    // The length test comes first, so the later bytes are read only when they exist.
    return index + 3 <= text.size() && static_cast<unsigned char>(text[index]) == 0xED &&
           static_cast<unsigned char>(text[index + 1]) >= 0xA0 && IsContinuation(text[index + 1]) &&
           IsContinuation(text[index + 2]);
}

}  // namespace

std::string LosslessUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unicode::Utf16Character c = unicode::DecodeUtf16At(text, i);
        unicode::AppendUtf8(out, c.value);
        i += c.units;
    }
    return out;
}

std::u16string FromLosslessUtf8(std::string_view text) {
    const Utf8CodePage utf8;
    std::u16string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsSurrogateAt(text, i)) {
            continue;
        }
        out += utf8.widen(text.substr(start, i - start));
        const auto byte = [&](std::size_t at) {
            return static_cast<char16_t>(static_cast<unsigned char>(text[at]) & 0x3F);
        };
        // ED stands for the top bits 0xD000, and each later byte adds six: ED A0 80 gives 0xD000 |
        // 0x800 | 0 = 0xD800.
        out += static_cast<char16_t>(0xD000 | (byte(i + 1) << 6) | byte(i + 2));
        // With the loop's own step this passes all three bytes.
        i += 2;
        start = i + 1;
    }
    out += utf8.widen(text.substr(start));
    return out;
}

}  // namespace zelvan
