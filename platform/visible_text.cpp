#include "platform/visible_text.h"

#include <cstddef>

#include "platform/unicode.h"

namespace zelvan {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The one rule for what is not written as itself.
bool IsEscaped(const unicode::Utf8Character& c, std::string_view alsoEscaped) {
    if (!c.wellFormed) {
        return true;
    }
    const char32_t v = c.value;
    if (v <= 0x1F || (v >= 0x7F && v <= 0x9F) || v == 0x2028 || v == 0x2029) {
        return true;
    }
    // No ASCII character is default-ignorable, so most names never reach the search below.
    if (v < 0x80) {
        return alsoEscaped.find(static_cast<char>(v)) != std::string_view::npos;
    }
    return unicode::IsDefaultIgnorable(v);
}

// How many bytes from `index` on are ASCII characters written as themselves: names and paths
// are mostly such runs, which are then copied whole rather than decoded one by one. A backslash
// ends a run, since what follows it decides how it is written.
std::size_t PlainAsciiRun(std::string_view text, std::size_t index, std::string_view alsoEscaped) {
    std::size_t end = index;
    for (; end < text.size(); ++end) {
        const auto byte = static_cast<unsigned char>(text[end]);
        if (byte >= 0x80 || byte == '\\' || IsEscaped({byte, 1, true, false}, alsoEscaped)) {
            break;
        }
    }
    return end - index;
}

// Whether the backslash at `index` would read as the start of an escape.
bool StartsAnEscape(std::string_view text, std::size_t index) {
    return index + 3 < text.size() && text[index + 1] == 'x' && IsHexDigit(text[index + 2]) &&
           IsHexDigit(text[index + 3]);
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

void AppendVisible(std::string& out, std::string_view text, Escaping escaping,
                   std::string_view alsoEscaped) {
    std::size_t index = 0;
    while (index < text.size()) {
        if (const std::size_t plain = PlainAsciiRun(text, index, alsoEscaped); plain != 0) {
            out += text.substr(index, plain);
            index += plain;
            continue;
        }
        if (text[index] == '\\') {
            if (escaping == Escaping::reversible) {
                out += "\\\\";
            } else if (StartsAnEscape(text, index)) {
                AppendEscaped(out, "\\");
            } else {
                out += '\\';
            }
            ++index;
            continue;
        }
        const unicode::Utf8Character c = unicode::DecodeUtf8At(text, index);
        const std::string_view bytes = text.substr(index, c.units);
        if (IsEscaped(c, alsoEscaped)) {
            AppendEscaped(out, bytes);
        } else {
            out += bytes;
        }
        index += c.units;
    }
}

std::string Visible(std::string_view text, Escaping escaping, std::string_view alsoEscaped) {
    std::string out;
    out.reserve(text.size());
    AppendVisible(out, text, escaping, alsoEscaped);
    return out;
}

}  // namespace zelvan
