// Escaping of names and paths: no control character may reach a terminal, and the reversible
// form must give back the exact bytes.

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/visible_text.h"

namespace zelvan {
namespace {

TEST(Visible, EscapesControlsAndBytesThatAreNotUtf8) {
    const struct {
        std::string_view text;
        const char* visible;
        const char* reversible;
    } cases[] = {
        {"run.rec", "run.rec", "run.rec"},
        {"", "", ""},
        // A forged line and an ESC sequence.
        {"X\nPoints: 15", "X\\x0APoints: 15", "X\\x0APoints: 15"},
        {"\x1b[31mred", "\\x1B[31mred", "\\x1B[31mred"},
        {std::string_view("a\0b", 3), "a\\x00b", "a\\x00b"},
        {"\t\r\x1f\x7f", "\\x09\\x0D\\x1F\\x7F", "\\x09\\x0D\\x1F\\x7F"},
        {" ~", " ~", " ~"},
        // C1 controls are two bytes in UTF-8, both escaped; U+00A0 right after them is not.
        {"\xc2\x80\xc2\x9b\xc2\x9f\xc2\xa0", "\\xC2\\x80\\xC2\\x9B\\xC2\\x9F\xc2\xa0",
         "\\xC2\\x80\\xC2\\x9B\\xC2\\x9F\xc2\xa0"},
        // Well-formed characters of every length pass.
        {"\xc3\xa9\xe2\x9c\x93\xf0\x9f\x8f\x81", "\xc3\xa9\xe2\x9c\x93\xf0\x9f\x8f\x81",
         "\xc3\xa9\xe2\x9c\x93\xf0\x9f\x8f\x81"},
        // Ill-formed: a lone byte, an overlong form, a surrogate, beyond U+10FFFF, a sequence
        // cut short (the byte after it is read on its own).
        {"run\xff.rec", "run\\xFF.rec", "run\\xFF.rec"},
        {"\xc0\xaf", "\\xC0\\xAF", "\\xC0\\xAF"},
        {"\xed\xa0\x80", "\\xED\\xA0\\x80", "\\xED\\xA0\\x80"},
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", "\\xF4\\x90\\x80\\x80"},
        {"\xe2\x9c.", "\\xE2\\x9C.", "\\xE2\\x9C."},
        {"\xe2\x9c", "\\xE2\\x9C", "\\xE2\\x9C"},
        // The backslash: as it is where only readability counts, doubled where it must reverse.
        {"C:\\data\\run.rec", "C:\\data\\run.rec", "C:\\\\data\\\\run.rec"},
        {"\\x1B", "\\x1B", "\\\\x1B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.visible);
        EXPECT_EQ(Visible(c.text), c.visible);
        EXPECT_EQ(Visible(c.text, Escaping::reversible), c.reversible);
    }
}

// The invisible characters that reorder or join the text around them: written as escapes, byte
// by byte, so that "run\u202Ecer.exe" cannot read as "runexe.rec".
TEST(Visible, EscapesInvisibleCharactersThatChangeHowTextReads) {
    const struct {
        std::string_view text;
        const char* shown;
    } cases[] = {
        {"\xD8\x9C", "\\xD8\\x9C"},                                      // U+061C
        {"\xE2\x80\x8B\xE2\x80\x8F", "\\xE2\\x80\\x8B\\xE2\\x80\\x8F"},  // U+200B, U+200F
        {"\xE2\x80\xAA\xE2\x80\xAE", "\\xE2\\x80\\xAA\\xE2\\x80\\xAE"},  // U+202A, U+202E
        {"\xE2\x81\xA0\xE2\x81\xA4", "\\xE2\\x81\\xA0\\xE2\\x81\\xA4"},  // U+2060, U+2064
        {"\xE2\x81\xA6\xE2\x81\xA9", "\\xE2\\x81\\xA6\\xE2\\x81\\xA9"},  // U+2066, U+2069
        {"a\xEF\xBB\xBF.rec", "a\\xEF\\xBB\\xBF.rec"},                   // U+FEFF
        {"run\xE2\x80\xAE"
         "cer.exe",
         "run\\xE2\\x80\\xAEcer.exe"},
        // Their neighbours are ordinary text: U+061B, U+061D, U+200A, U+2010, U+2028, U+2029,
        // U+202F, U+2065, U+206A, U+FEFE, U+FF00; and letters written right to left.
        {"\xD8\x9B\xD8\x9D\xE2\x80\x8A\xE2\x80\x90\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAF",
         "\xD8\x9B\xD8\x9D\xE2\x80\x8A\xE2\x80\x90\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAF"},
        {"\xE2\x81\xA5\xE2\x81\xAA\xEF\xBB\xBE\xEF\xBC\x80",
         "\xE2\x81\xA5\xE2\x81\xAA\xEF\xBB\xBE\xEF\xBC\x80"},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.rec", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.rec"},
        // A cut-off one at the end is not UTF-8 at all: escaped as such.
        {"a\xE2\x80", "a\\xE2\\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(Visible(c.text), c.shown);
        EXPECT_EQ(Visible(c.text, Escaping::reversible), c.shown);
    }
}

// The reading that the help text documents: \\ is a backslash, \xHH is that byte.
std::optional<std::string> Unescape(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        if (text.substr(i, 2) == "\\\\") {
            bytes += '\\';
            ++i;
            continue;
        }
        if (text.substr(i, 2) != "\\x" || i + 4 > text.size()) {
            return std::nullopt;
        }
        bytes += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
        i += 3;
    }
    return bytes;
}

// A raw C0 or DEL byte, or the UTF-8 form of a C1 control.
bool HasRawControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        if (byte < 0x20 || byte == 0x7f || (byte == 0xc2 && next >= 0x80 && next <= 0x9f)) {
            return true;
        }
    }
    return false;
}

TEST(Visible, ReversibleFormGivesBackEveryByteSequence) {
    // Every pair of bytes, with text around it, covers every lead and follower combination
    // that decides where one character ends and the next begins.
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second < 256; ++second) {
            std::string text = "a\\";
            text += static_cast<char>(first);
            text += static_cast<char>(second);
            text += "\x80z";
            const std::string escaped = Visible(text, Escaping::reversible);
            if (Unescape(escaped) != text || HasRawControl(escaped)) {
                ADD_FAILURE() << "bytes " << first << ", " << second << " escaped as " << escaped;
                return;
            }
        }
    }
}

}  // namespace
}  // namespace zelvan
