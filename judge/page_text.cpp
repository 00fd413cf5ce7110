#include "judge/page_text.h"

#include <cstddef>

#include "judge/visible_text.h"

namespace zelvan {
namespace {

// The UTF-8 length of the bidirectional control that `text` starts with, or 0. The text is
// well-formed UTF-8 by now, so a match can only start at a character's first byte.
std::size_t BidiControlLength(std::string_view text) {
    const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text.size() >= 2 && byte(0) == 0xD8 && byte(1) == 0x9C) {
        return 2;  // U+061C
    }
    if (text.size() < 3 || byte(0) != 0xE2) {
        return 0;
    }
    const bool marks = byte(1) == 0x80 && (byte(2) == 0x8E || byte(2) == 0x8F);     // U+200E, F
    const bool embeddings = byte(1) == 0x80 && byte(2) >= 0xAA && byte(2) <= 0xAE;  // U+202A-E
    const bool isolates = byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9;    // U+2066-9
    return marks || embeddings || isolates ? 3 : 0;
}

void AppendByteEscape(std::string& out, unsigned char byte) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

}  // namespace

std::string PageText(std::string_view text) {
    const std::string visible = Visible(text);
    std::string out;
    out.reserve(visible.size());
    for (std::size_t i = 0; i < visible.size();) {
        const std::size_t control = BidiControlLength(std::string_view(visible).substr(i));
        if (control == 0) {
            out += visible[i++];
            continue;
        }
        for (std::size_t end = i + control; i < end; ++i) {
            AppendByteEscape(out, static_cast<unsigned char>(visible[i]));
        }
    }
    return out;
}

}  // namespace zelvan
