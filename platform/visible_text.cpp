#include "platform/visible_text.h"

#include <array>
#include <cstddef>

#include "platform/unicode.h"

namespace zelvan {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

struct CodePointRange {
    char32_t first;
    char32_t last;
};

// The characters that are written as escapes although they are well-formed: what a terminal or
// a cell would act on instead of showing, and what is invisible yet changes how the text around
// it reads, so that one name could pass for another.
constexpr CodePointRange kEscapedCharacters[] = {
    {0x00, 0x1F},      // C0: line ends, tabs, ESC
    {0x7F, 0x9F},      // DEL, and the C1 controls, among them the 8-bit CSI
    {0x061C, 0x061C},  // Arabic letter mark
    {0x200B, 0x200F},  // zero-width space, non-joiner and joiner; the two direction marks
    {0x202A, 0x202E},  // direction embeddings and overrides
    {0x2060, 0x2064},  // word joiner and the invisible operators
    {0x2066, 0x2069},  // direction isolates
    {0xFEFF, 0xFEFF},  // zero-width no-break space (a byte order mark inside a name)
};

// The one rule for what is not written as itself.
constexpr bool IsEscaped(const unicode::Utf8Character& c) {
    if (!c.wellFormed) {
        return true;
    }
    for (const CodePointRange& range : kEscapedCharacters) {
        if (c.value >= range.first && c.value <= range.last) {
            return true;
        }
    }
    return false;
}

// The rule for each ASCII byte, worked out once: names and paths are mostly runs of them, which
// are then copied whole.
constexpr std::array<bool, 0x80> kAsciiEscaped = [] {
    std::array<bool, 0x80> escaped{};
    for (char32_t c = 0; c < 0x80; ++c) {
        escaped[c] = IsEscaped({c, 1, true, false});
    }
    return escaped;
}();

// How many bytes from `index` on are ASCII written as themselves.
std::size_t PlainAsciiRun(std::string_view text, std::size_t index, Escaping escaping) {
    std::size_t end = index;
    while (end < text.size()) {
        const auto byte = static_cast<unsigned char>(text[end]);
        if (byte >= 0x80 || kAsciiEscaped[byte] ||
            (byte == '\\' && escaping == Escaping::reversible)) {
            break;
        }
        ++end;
    }
    return end - index;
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
        if (const std::size_t plain = PlainAsciiRun(text, index, escaping); plain != 0) {
            out += text.substr(index, plain);
            index += plain;
            continue;
        }
        if (text[index] == '\\' && escaping == Escaping::reversible) {
            out += "\\\\";
            ++index;
            continue;
        }
        const unicode::Utf8Character c = unicode::DecodeUtf8At(text, index);
        const std::string_view bytes = text.substr(index, c.units);
        if (IsEscaped(c)) {
            AppendEscaped(out, bytes);
        } else {
            out += bytes;
        }
        index += c.units;
    }
}

std::string Visible(std::string_view text, Escaping escaping) {
    std::string out;
    out.reserve(text.size());
    AppendVisible(out, text, escaping);
    return out;
}

}  // namespace zelvan
