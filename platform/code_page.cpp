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

// The well-formed UTF-8 sequences by their lead byte. Narrowing the range of the second byte
// for some leads is what excludes overlongs, surrogates and values above U+10FFFF.
struct LeadByte {
    unsigned char first;
    unsigned char last;
    std::size_t length;
    unsigned char payloadMask;
    unsigned char secondLow;
    unsigned char secondHigh;
};
constexpr LeadByte kLeadBytes[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0x0F, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x0F, 0x80, 0xBF}, {0xED, 0xED, 3, 0x0F, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x0F, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x07, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x07, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x07, 0x80, 0x8F},
};

const LeadByte* FindLeadByte(unsigned char lead) {
    for (const LeadByte& form : kLeadBytes) {
        if (lead >= form.first && lead <= form.last) {
            return &form;
        }
    }
    return nullptr;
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
        const LeadByte* form = FindLeadByte(lead);
        if (form == nullptr) {
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        const std::size_t length = form->length;
        const unsigned char low = form->secondLow;
        const unsigned char high = form->secondHigh;
        char32_t value = lead & form->payloadMask;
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
