#include "platform/code_page.h"

#include <cstdint>

#include "platform/unicode.h"

namespace zelvan {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

std::string Utf8CodePage::narrow(std::u16string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unicode::Utf16Character c = unicode::DecodeUtf16At(text, i);
        unicode::AppendUtf8(out, c.lone ? kReplacement : c.value);
        i += c.units;
    }
    return out;
}

// Decodes with the "maximal subpart" practice: each ill-formed sequence, cut where it first
// stops being a prefix of a well-formed one, becomes a single U+FFFD.
std::u16string Utf8CodePage::widen(std::string_view text) const {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t value = 0;
        // The allowed range of the second byte narrows for some leads: this excludes overlongs,
        // surrogates and values above U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0Fu;
            if (lead == 0xE0) {
                low = 0xA0;
            }
            if (lead == 0xED) {
                high = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07u;
            if (lead == 0xF0) {
                low = 0x90;
            }
            if (lead == 0xF4) {
                high = 0x8F;
            }
        } else {
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        std::size_t taken = 1;
        bool complete = true;
        for (; taken < length; ++taken) {
            if (i + taken >= text.size()) {
                complete = false;
                break;
            }
            const auto b = static_cast<unsigned char>(text[i + taken]);
            const bool inRange = taken == 1 ? (b >= low && b <= high) : IsContinuation(b);
            if (!inRange) {
                complete = false;
                break;
            }
            value = (value << 6) | (b & 0x3Fu);
        }
        if (complete) {
            AppendUtf16(out, value);
        } else {
            out += static_cast<char16_t>(kReplacement);
        }
        i += taken;
    }
    return out;
}

}  // namespace zelvan
