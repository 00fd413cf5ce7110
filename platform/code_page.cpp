/*
 * Converts between UTF-8 and UTF-16 one character at a time, each step advancing by the units the
 * decoder consumed.
 */
#include "platform/code_page.h"

#include "platform/unicode.h"

namespace zelvan {

std::string Utf8CodePage::narrow(std::u16string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unicode::Utf16Character c = unicode::DecodeUtf16At(text, i);
        // UTF-8 has no form for half a pair: a lone 0xD800 goes out as EF BF BD.
        unicode::AppendUtf8(out, c.lone ? unicode::kReplacementCharacter : c.value);
        i += c.units;
    }
    return out;
}

std::u16string Utf8CodePage::widen(std::string_view text) const {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unicode::Utf8Character c = unicode::DecodeUtf8At(text, i);
        unicode::AppendUtf16(out, c.value);
        i += c.units;
    }
    return out;
}

}  // namespace zelvan
