#include "judge/visible_text.h"

#include <cstddef>

namespace zelvan {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

unsigned char ByteAt(std::string_view text, std::size_t index) {
    return static_cast<unsigned char>(text[index]);
}

bool InRange(std::string_view text, std::size_t index, unsigned char low, unsigned char high) {
    if (index >= text.size()) {
        return false;
    }
    const unsigned char byte = ByteAt(text, index);
    return byte >= low && byte <= high;
}

// The length of the well-formed UTF-8 sequence that starts at `index` (one of the forms of the
// Unicode standard's table of well-formed byte sequences), or 0 when none starts there.
std::size_t WellFormedLength(std::string_view text, std::size_t index) {
    const unsigned char lead = ByteAt(text, index);
    if (lead < 0x80) {
        return 1;
    }
    // The second byte's range depends on the lead: it is what rules out overlong forms,
    // surrogates and values above U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (!InRange(text, index + 1, low, high)) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (!InRange(text, index + k, 0x80, 0xBF)) {
            return 0;
        }
    }
    return length;
}

bool IsC0OrDel(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

bool IsC1(std::string_view sequence) {
    return sequence.size() == 2 && ByteAt(sequence, 0) == 0xC2 && ByteAt(sequence, 1) <= 0x9F;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0x0F];
    }
}

}  // namespace

void AppendVisible(std::string& out, std::string_view text, Escaping escaping) {
    std::size_t index = 0;
    while (index < text.size()) {
        const unsigned char byte = ByteAt(text, index);
        if (byte == '\\' && escaping == Escaping::reversible) {
            out += "\\\\";
            ++index;
            continue;
        }
        const std::size_t length = WellFormedLength(text, index);
        if (length == 0) {
            // One byte at a time: the next byte may well start a sequence of its own.
            AppendEscaped(out, text.substr(index, 1));
            ++index;
            continue;
        }
        const std::string_view sequence = text.substr(index, length);
        if ((length == 1 && IsC0OrDel(byte)) || IsC1(sequence)) {
            AppendEscaped(out, sequence);
        } else {
            out += sequence;
        }
        index += length;
    }
}

std::string Visible(std::string_view text, Escaping escaping) {
    std::string out;
    out.reserve(text.size());
    AppendVisible(out, text, escaping);
    return out;
}

}  // namespace zelvan
