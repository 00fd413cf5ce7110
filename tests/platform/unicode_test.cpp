// The one UTF-8 check that the code page, the escaping, the lossless names and the console's
// pieces all rely on: where a character ends, whether it is one, and whether it was only cut
// short by the end of the text.

#include "platform/unicode.h"

#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace zelvan {
namespace {

TEST(DecodeUtf8At, TakesWholeCharactersOrOneIllFormedSubpart) {
    const struct {
        std::string_view bytes;
        char32_t value;
        std::size_t units;
        bool wellFormed;
        bool cutShort;
    } cases[] = {
        {"A", U'A', 1, true, false},
        {std::string_view("\0", 1), 0, 1, true, false},
        {"\xC3\xA9!", 0xE9, 2, true, false},
        {"\xE2\x9C\x93", 0x2713, 3, true, false},
        {"\xF0\x9F\x98\x80", 0x1F600, 4, true, false},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true, false},
        // Never a character, whatever follows: a stray continuation, leads that only start
        // overlong forms or values beyond U+10FFFF.
        {"\x80", 0xFFFD, 1, false, false},
        {"\xC0\xAF", 0xFFFD, 1, false, false},
        {"\xF5\x80\x80\x80", 0xFFFD, 1, false, false},
        {"\xFF", 0xFFFD, 1, false, false},
        // A second byte out of the lead's range: an overlong, a surrogate, beyond U+10FFFF.
        {"\xE0\x9F\xBF", 0xFFFD, 1, false, false},
        {"\xED\xA0\x80", 0xFFFD, 1, false, false},
        {"\xF4\x90\x80\x80", 0xFFFD, 1, false, false},
        // Stopped by a byte that does not continue it: that byte is not taken.
        {"\xE2\x9C!", 0xFFFD, 2, false, false},
        {"\xF0\x9F\x98\xC3", 0xFFFD, 3, false, false},
        // Stopped by the end of the text: more bytes could finish it.
        {"\xC3", 0xFFFD, 1, false, true},
        {"\xE0\xA0", 0xFFFD, 2, false, true},
        {"\xF0\x9F\x98", 0xFFFD, 3, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bytes));
        const unicode::Utf8Character character = unicode::DecodeUtf8At(c.bytes, 0);
        EXPECT_EQ(character.value, c.value);
        EXPECT_EQ(character.units, c.units);
        EXPECT_EQ(character.wellFormed, c.wellFormed);
        EXPECT_EQ(character.cutShort, c.cutShort);
    }
}

// Every text of up to three bytes, against the set of byte strings that begin the encoding of
// some character: a text is cut short exactly when it is one of them, and only whole
// encodings are characters.
TEST(DecodeUtf8At, CutShortExactlyWhenTheBytesBeginACharacter) {
    std::set<std::string> starts;
    std::set<std::string> whole;
    // Beyond U+FFFF the encodings are four bytes long, and their first three bytes are the
    // same across each aligned run of 64 code points, so one of each run gives every start.
    for (char32_t c = 0; c <= 0x10FFFF; c += c < 0x10000 ? 1 : 64) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        std::string encoding;
        unicode::AppendUtf8(encoding, c);
        whole.insert(encoding);
        for (std::size_t length = 1; length < encoding.size(); ++length) {
            starts.insert(encoding.substr(0, length));
        }
    }
    const auto check = [&](const std::string& text) {
        const unicode::Utf8Character character = unicode::DecodeUtf8At(text, 0);
        const bool decodedWhole = character.wellFormed && character.units == text.size();
        if (character.cutShort != (starts.count(text) != 0) ||
            decodedWhole != (whole.count(text) != 0)) {
            ADD_FAILURE() << "bytes of length " << text.size() << " starting "
                          << static_cast<unsigned>(static_cast<unsigned char>(text[0]));
            return false;
        }
        return true;
    };
    for (unsigned first = 0; first < 256; ++first) {
        const std::string one(1, static_cast<char>(first));
        if (!check(one)) {
            return;
        }
        for (unsigned second = 0; second < 256; ++second) {
            const std::string two = one + static_cast<char>(second);
            if (!check(two)) {
                return;
            }
            if (first < 0xE0 || second < 0x80 || second > 0xBF) {
                continue;  // a third byte changes nothing: the first two decided
            }
            for (unsigned third = 0x80; third <= 0xBF; ++third) {
                if (!check(two + static_cast<char>(third))) {
                    return;
                }
            }
        }
    }
}

TEST(CutShortUtf8Length, CountsOnlyTheCharacterThatTheEndCuts) {
    const struct {
        std::string_view text;
        std::size_t length;
    } cases[] = {
        {"", 0},
        {"run.rec", 0},
        {"a\xC3\xA9", 0},
        {"a\xC3", 1},
        {"a\xE2\x9C", 2},
        {"\xF0\x9F\x98", 3},
        {"\xF0\x9F\x98\x80", 0},
        // Nothing can finish these: a bad second byte, a stray continuation, a bad lead.
        {"a\xE0\x80", 0},
        {"a\x80", 0},
        {"a\xC3\xA9\x80\x80\x80", 0},
        {"a\xFF", 0},
        // A whole character before the cut one stays out of it.
        {"\xC3\xA9\xE2", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(unicode::CutShortUtf8Length(c.text), c.length);
    }
}

TEST(IsWellFormedUtf8, OnlyWhenEveryByteIsPartOfACharacter) {
    const struct {
        std::string_view text;
        bool wellFormed;
    } cases[] = {
        {"", true},
        {"C:\\recs\\\xC4\x81.rec", true},
        {std::string_view("a\0b", 3), true},
        {"\xF0\x9F\x98\x80", true},
        {"a\xE9.rec", false},           // Latin-1, as a console's code page writes it
        {"\xED\xA0\x80", false},        // a surrogate's three bytes
        {"\xC0\xAF", false},            // overlong
        {"run.rec\xE2\x9C", false},     // cut short at the end
        {"\xEF\xBB\xBFrun.rec", true},  // a byte order mark is a character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(unicode::IsWellFormedUtf8(c.text), c.wellFormed);
    }
}

// The escaping of names copies runs of ASCII whole on the strength of this. The soft hyphen,
// the first character of the list, shows that the list is there.
TEST(IsDefaultIgnorable, NoAsciiCharacterIsOne) {
    for (char32_t c = 0; c < 0x80; ++c) {
        EXPECT_FALSE(unicode::IsDefaultIgnorable(c)) << static_cast<unsigned>(c);
    }
    EXPECT_TRUE(unicode::IsDefaultIgnorable(0xAD));
}

}  // namespace
}  // namespace zelvan
