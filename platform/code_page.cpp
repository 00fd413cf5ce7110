#include "platform/code_page.h"

#include "platform/unicode.h"

namespace zelvan {

// Names and paths are mostly ASCII, which both directions copy unit by unit.
std::string Utf8CodePage::narrow(std::u16string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < 0x80) {
            out += static_cast<char>(text[i++]);
            continue;
        }
        const unicode::Utf16Character c = unicode::DecodeUtf16At(text, i);
        unicode::AppendUtf8(out, c.lone ? unicode::kReplacementCharacter : c.value);
        i += c.units;
    }
    return out;
}

std::u16string Utf8CodePage::widen(std::string_view text) const {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out += static_cast<char16_t>(text[i++]);
            continue;
        }
        const unicode::Utf8Character c = unicode::DecodeUtf8At(text, i);
        unicode::AppendUtf16(out, c.value);
        i += c.units;
    }
    return out;
}

// Ill-formed bytes widen to U+FFFD, which narrows to other bytes; every well-formed character,
// U+FFFD itself among them, comes back as it was.
bool Utf8CodePage::roundTrips(std::string_view text) const {
    return unicode::IsWellFormedUtf8(text);
}

}  // namespace zelvan
