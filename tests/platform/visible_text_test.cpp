// Escaping of names and paths: no control character may reach a terminal, and the reversible
// form must give back the exact bytes.

#include <cctype>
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
        // The backslash: as it is where only readability counts, doubled where it must reverse;
        // escaped itself where it would read as the start of an escape.
        {"C:\\data\\run.rec", "C:\\data\\run.rec", "C:\\\\data\\\\run.rec"},
        {"\\x1B", "\\x5Cx1B", "\\\\x1B"},
        {"lit\\x0A.rec", "lit\\x5Cx0A.rec", "lit\\\\x0A.rec"},
        {"C:\\cups\\xmas\\x1f\\x4\\xg1", "C:\\cups\\xmas\\x5Cx1f\\x4\\xg1",
         "C:\\\\cups\\\\xmas\\\\x1f\\\\x4\\\\xg1"},
        {"\\\\server\\share\\x.rec", "\\\\server\\share\\x.rec",
         "\\\\\\\\server\\\\share\\\\x.rec"},
        {"\\\\x41", "\\\\x5Cx41", "\\\\\\\\x41"},
        {"end\\x4", "end\\x4", "end\\\\x4"},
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
        // The rest of what shows nothing (Default_Ignorable_Code_Point), and the line and
        // paragraph separators: U+00AD, U+034F, U+115F, U+180E, U+2065, U+206F, U+3164, U+FE0F,
        // U+FFA0; the tag characters U+E0001 and U+E0041 and the last variation selector
        // U+E01EF; U+2028 and U+2029.
        {"alice\xC2\xAD.rec", "alice\\xC2\\xAD.rec"},
        {"\xCD\x8F\xE1\x85\x9F\xE1\xA0\x8E", "\\xCD\\x8F\\xE1\\x85\\x9F\\xE1\\xA0\\x8E"},
        {"\xE2\x81\xA5\xE2\x81\xAF\xE3\x85\xA4", "\\xE2\\x81\\xA5\\xE2\\x81\\xAF\\xE3\\x85\\xA4"},
        {"\xE2\x9D\xA4\xEF\xB8\x8F\xEF\xBE\xA0", "\xE2\x9D\xA4\\xEF\\xB8\\x8F\\xEF\\xBE\\xA0"},
        {"alice\xF3\xA0\x80\x81\xF3\xA0\x81\x81.rec",
         "alice\\xF3\\xA0\\x80\\x81\\xF3\\xA0\\x81\\x81.rec"},
        {"\xF3\xA0\x87\xAF", "\\xF3\\xA0\\x87\\xAF"},
        {"a\xE2\x80\xA8"
         "b\xE2\x80\xA9",
         "a\\xE2\\x80\\xA8b\\xE2\\x80\\xA9"},
        // Their neighbours are ordinary text: U+00AC, U+00AE, U+034E, U+061B, U+061D, U+200A,
        // U+2010, U+2027, U+202F, U+2070, U+FE10, U+FEFE, U+FF00, U+1D172 and U+E1000 (past the
        // last of Unicode's list); and letters written right to left.
        {"\xC2\xAC\xC2\xAE\xCD\x8E\xD8\x9B\xD8\x9D\xE2\x80\x8A\xE2\x80\x90\xE2\x80\xA7\xE2\x80\xAF",
         "\xC2\xAC\xC2\xAE\xCD\x8E\xD8\x9B\xD8\x9D\xE2\x80\x8A\xE2\x80\x90\xE2\x80\xA7\xE2\x80"
         "\xAF"},
        {"\xE2\x81\xB0\xEF\xB8\x90\xEF\xBB\xBE\xEF\xBC\x80\xF0\x9D\x85\xB2\xF3\xA1\x80\x80",
         "\xE2\x81\xB0\xEF\xB8\x90\xEF\xBB\xBE\xEF\xBC\x80\xF0\x9D\x85\xB2\xF3\xA1\x80\x80"},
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

// The reading of the visible form: \xHH is that byte, every other character is itself.
std::string ReadVisible(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool escape = text.substr(i, 2) == "\\x" && i + 4 <= text.size() &&
                            std::isxdigit(static_cast<unsigned char>(text[i + 2])) != 0 &&
                            std::isxdigit(static_cast<unsigned char>(text[i + 3])) != 0;
        if (escape) {
            bytes += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// No two names are shown alike: whatever bytes follow a backslash or an "x", the shown text
// reads back as the name. A name that holds an escape's text is told from one that holds the
// character.
TEST(Visible, NoTwoNamesAreShownAlike) {
    for (const char* start : {"\\", "\\x", "\\\\x", "x", "@"}) {
        for (unsigned first = 0; first < 256; ++first) {
            for (unsigned second = 0; second < 256; ++second) {
                std::string text = std::string("a") + start;
                text += static_cast<char>(first);
                text += static_cast<char>(second);
                text += "\\";
                for (const std::string_view also : {std::string_view(), std::string_view("@")}) {
                    const std::string shown = Visible(text, Escaping::visible, also);
                    if (ReadVisible(shown) != text || HasRawControl(shown)) {
                        ADD_FAILURE() << "bytes " << first << ", " << second << " after " << start
                                      << " shown as " << shown;
                        return;
                    }
                }
            }
        }
    }
    EXPECT_NE(Visible("lit\\x0A.rec"), Visible("lit\n.rec"));
    EXPECT_NE(Visible("a\xC2\xAD"), Visible("a\\xC2\\xAD"));
}

// A format may escape characters of its own: markdown's "@" becomes \x40, and a name that holds
// that text stays apart from it.
TEST(Visible, EscapesWhatTheFormatAsksForToo) {
    const struct {
        std::string_view text;
        const char* shown;
    } cases[] = {
        {"alice@example.com.rec", "alice\\x40example.com.rec"},
        {"alice\\x40example.com.rec", "alice\\x5Cx40example.com.rec"},
        {"\\@", "\\\\x40"},
        {"mailto:bob@example.org", "mailto:bob\\x40example.org"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(Visible(c.text, Escaping::visible, "@"), c.shown);
    }
    EXPECT_EQ(Visible("alice@example.com.rec"), "alice@example.com.rec");
}

}  // namespace
}  // namespace zelvan
