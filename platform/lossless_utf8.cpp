/*
 * Carries UTF-16 through 8-bit text and back without losing lone surrogates: one direction encodes
 * them like other code points, the other looks for their three bytes before the ordinary decoder,
 * which would treat them as ill-formed, gets to see them.
 */
#include "platform/lossless_utf8.h"

#include <cstddef>

#include "platform/unicode.h"

namespace zelvan {
namespace {

// ED A0..BF 80..BF: the three bytes that LosslessUtf8 writes for a lone surrogate. Never
// well-formed, so never part of a character that starts before it.
bool IsSurrogateAt(std::string_view text, std::size_t index) {
    const auto byteAt = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    // The length is tested first, so a sequence cut short by the end of the text is not read past
    // it.
    return index + 3 <= text.size() && byteAt(index) == 0xED && byteAt(index + 1) >= 0xA0 &&
           byteAt(index + 1) <= 0xBF && byteAt(index + 2) >= 0x80 && byteAt(index + 2) <= 0xBF;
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
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (IsSurrogateAt(text, i)) {
            const auto payload = [&](std::size_t at) {
                return static_cast<char16_t>(static_cast<unsigned char>(text[at]) & 0x3F);
            };
            // The low six bits of the last two bytes fill in the rest below 0xD000: ED A0 80 gives
            // 0x20 and 0, so 0xD000 | 0x800 | 0 = 0xD800.
            out += static_cast<char16_t>(0xD000 | (payload(i + 1) << 6) | payload(i + 2));
            i += 3;
            continue;
        }
        const unicode::Utf8Character c = unicode::DecodeUtf8At(text, i);
        unicode::AppendUtf16(out, c.value);
        i += c.units;
    }
    return out;
}

}  // namespace zelvan
