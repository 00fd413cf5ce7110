// Windows names travel as 8-bit text between the system and the output: every name, a lone
// surrogate's included, must come back as the very code units it was.

#include "platform/lossless_utf8.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace zelvan {
namespace {

TEST(LosslessUtf8, EveryNameComesBackAsItWas) {
    const struct {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"", ""},
        {u"runs\\z.rec", "runs\\z.rec"},
        {u"\u00E9\u2713.rec", "\xC3\xA9\xE2\x9C\x93.rec"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        // Lone surrogates, high and low, alone, in a row, and a low before a high (no pair).
        {u"a\xD800.rec", "a\xED\xA0\x80.rec"},
        {u"\xDFFF", "\xED\xBF\xBF"},
        {u"\xDC00\xD83D", "\xED\xB0\x80\xED\xA0\xBD"},
        {u"\xD83D\xD83D\xDE00", "\xED\xA0\xBD\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(LosslessUtf8(c.text), c.bytes);
        EXPECT_EQ(FromLosslessUtf8(c.bytes), c.text);
    }
}

// Text that no name gives (an argument made elsewhere) reads as UTF-8 does.
TEST(LosslessUtf8, OtherBytesReadAsUtf8) {
    for (const char* bytes : {"\xFF.rec", "\xC3", "\xED\x9F\xBF", "\xE2\x9C", "a\xED\xA0"}) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(FromLosslessUtf8(bytes), Utf8CodePage().widen(bytes));
    }
}

}  // namespace
}  // namespace zelvan
