/*
 * Decodes and encodes single characters of UTF-8 and UTF-16, and looks code points up in a sorted
 * table of ranges. The decoders need an index inside the text and report how many units they took,
 * by which the caller advances; ill-formed input is marked in the result, not thrown. The check of
 * a whole text and the search for a cut-short end both rest on the UTF-8 decoder, so they agree on
 * what a character is.
 */
#include "platform/unicode.h"

#include <algorithm>
#include <iterator>

#include "platform/default_ignorables.h"

namespace zelvan::unicode {
namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The well-formed UTF-8 sequences by their lead byte. Narrowing the range of the second byte
// for some leads is what excludes overlongs, surrogates and values above U+10FFFF.
struct LeadByte {
    unsigned char first;
    unsigned char last;
    std::size_t length;
    unsigned char payloadMask;
    // Only the second byte has bounds of its own; later ones may be any continuation byte. After
    // E0 it starts at A0, since E0 80 80 would be an overlong U+0000; after ED it ends at 9F,
    // since ED A0 80 would be the surrogate U+D800.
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

bool IsDefaultIgnorable(char32_t c) {
    // Finds the first range that starts after `c`, so only the one before it can hold `c`. This
    // needs the table sorted by `first`, without overlaps.
    const auto* after = std::upper_bound(
        std::begin(kDefaultIgnorables), std::end(kDefaultIgnorables), c,
        [](char32_t value, const CodePointRange& range) { return value < range.first; });
    return after != std::begin(kDefaultIgnorables) && c <= std::prev(after)->last;
}

Utf16Character DecodeUtf16At(std::u16string_view text, std::size_t index) {
    const char32_t unit = text[index];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && index + 1 < text.size() && text[index + 1] >= 0xDC00 && text[index + 1] <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        return {0x10000 + ((unit - 0xD800) << 10) + (char32_t{text[index + 1]} - 0xDC00), 2, false};
    }
    return {unit, 1, high || low};
}

Utf8Character DecodeUtf8At(std::string_view text, std::size_t index) {
    const auto byteAt = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byteAt(index);
    if (lead < 0x80) {
        return {lead, 1, true, false};
    }
    const LeadByte* form = FindLeadByte(lead);
    if (form == nullptr) {
        return {kReplacementCharacter, 1, false, false};
    }
    char32_t value = lead & form->payloadMask;
    for (std::size_t taken = 1; taken < form->length; ++taken) {
        // The bytes so far all fit, so E2 82 at the end of the text comes back as 2 units cut
        // short, while E2 28 gives 1 unit and leaves 28 to be decoded next.
        if (index + taken >= text.size()) {
            return {kReplacementCharacter, taken, false, true};
        }
        const unsigned char byte = byteAt(index + taken);
        const bool inRange = taken == 1 ? (byte >= form->secondLow && byte <= form->secondHigh)
                                        : IsContinuation(byte);
        if (!inRange) {
            return {kReplacementCharacter, taken, false, false};
        }
        value = (value << 6) | (byte & 0x3Fu);
    }
    return {value, form->length, true, false};
}

// A character cut short is at most three bytes and starts with the last byte that is not a
// continuation: every character that starts earlier ends before that byte.
std::size_t CutShortUtf8Length(std::string_view text) {
    const std::size_t lookBack = std::min<std::size_t>(text.size(), 3);
    for (std::size_t length = 1; length <= lookBack; ++length) {
        const std::size_t start = text.size() - length;
        if (!IsContinuation(static_cast<unsigned char>(text[start]))) {
            // A text ending in F0 9F 98 gives 3; one ending in E2 82 AC gives 0, as that character
            // is whole.
            return DecodeUtf8At(text, start).cutShort ? length : 0;
        }
    }
    // The text is empty or ends in nothing but continuation bytes as far as was looked.
    return 0;
}

bool IsWellFormedUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const Utf8Character c = DecodeUtf8At(text, i);
        if (!c.wellFormed) {
            return false;
        }
        i += c.units;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t c) {
    const auto byte = [](char32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
    if (c < 0x80) {
        out += byte(c);
    } else if (c < 0x800) {
        out += byte(0xC0 | (c >> 6));
        out += byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC splits into 0x2, 0x02 and 0x2C, written as E2 82 AC.
        out += byte(0xE0 | (c >> 12));
        out += byte(0x80 | ((c >> 6) & 0x3F));
        out += byte(0x80 | (c & 0x3F));
    } else {
        out += byte(0xF0 | (c >> 18));
        out += byte(0x80 | ((c >> 12) & 0x3F));
        out += byte(0x80 | ((c >> 6) & 0x3F));
        out += byte(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // Twenty bits remain, ten for each surrogate: U+1F600 leaves 0xF600, which gives D83D and
        // DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace zelvan::unicode
