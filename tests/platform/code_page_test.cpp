#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvan {
namespace {

// E2 82 could still begin a character, so the pair gives one U+FFFD; 80 can never follow E0, so E0
// 80 AF gives three.
TEST(Utf8CodePageTest, WidensWellFormedAndReplacesEachIllFormedSubpart) {
    const struct {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"", u""},
        {"QWQUU001.LEV", u"QWQUU001.LEV"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x90\xA2", u"\U0001F422"},  // needs a surrogate pair
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\xE9", u"\uFFFD"},                                // a lone Latin-1 byte
        {"\x80\xBF", u"\uFFFD\uFFFD"},                      // stray continuations, one each
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong lead is never valid
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE2\x82", u"\uFFFD"},                            // truncated at the end: one replacement
        {"\xE2\x82x", u"\uFFFDx"},  // cut short by an ASCII byte, which stays
        {"\xF0\x9F\x90", u"\uFFFD"},
        {"\xFF\xFE", u"\uFFFD\uFFFD"},
    };
    const Utf8CodePage codePage;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(codePage.widen(c.bytes), c.text);
    }
}

// EF BF BD is U+FFFD in UTF-8. DC00 before D800 is no pair, so each is replaced separately.
TEST(Utf8CodePageTest, NarrowsAndReplacesLoneSurrogates) {
    const struct {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"", ""},
        {u"run.rec", "run.rec"},
        {u"\u00E9", "\xC3\xA9"},
        {u"\U0001F422", "\xF0\x9F\x90\xA2"},
        {std::u16string(1, char16_t{0xD800}), "\xEF\xBF\xBD"},
        {std::u16string(1, char16_t{0xDC00}) + u"x", "\xEF\xBF\xBDx"},
        {std::u16string{char16_t{0xDC00}, char16_t{0xD800}}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    const Utf8CodePage codePage;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(codePage.narrow(c.text), c.bytes);
    }
}

// Whether a path comes back unchanged decides whether it is judged, so the shortcut must agree
// with converting there and back, for U+FFFD itself too (well-formed, so it stays).
TEST(Utf8CodePageTest, TellsWhichTextsRoundTripAsConvertingThereAndBackWould) {
    const struct {
        std::string bytes;
        bool roundTrips;
    } cases[] = {
        {"", true},
        {"runs/00/run00001.rec", true},
        {"\xC3\xA9t\xC3\xA9.rec", true},
        {"\xF0\x9F\x90\xA2", true},
        {"\xEF\xBF\xBD", true},
        {std::string("a\0b", 3), true},
        {"caf\xE9.rec", false},
        {"\x80", false},
        {"\xC0\xAF", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"run.rec\xE2\x82", false},
        {"\xE2\x82x", false},
    };
    const Utf8CodePage codePage;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(codePage.roundTrips(c.bytes), c.roundTrips);
        EXPECT_EQ(codePage.narrow(codePage.widen(c.bytes)) == c.bytes, c.roundTrips);
    }
}

TEST(Utf8CodePageTest, EveryCodePointRoundTrips) {
    const Utf8CodePage codePage;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Lone surrogates narrow to U+FFFD and so cannot come back.
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        std::u16string text;
        if (c < 0x10000) {
            text += static_cast<char16_t>(c);
        } else {
            // For U+1F422 the offset is 0xF422, giving D83D and DC22.
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        // Stops at the first mismatch, since a broken conversion could otherwise report over a
        // million.
        ASSERT_EQ(codePage.widen(codePage.narrow(text)), text) << static_cast<unsigned>(c);
    }
}

}  // namespace
}  // namespace zelvan
