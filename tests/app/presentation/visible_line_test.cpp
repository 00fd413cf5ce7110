#include "app/presentation/visible_line.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvan {
namespace {

// Which characters are escaped is the platform's one rule, tested there; here, that UTF-16 text
// reaches it and comes back whole: characters beyond ASCII, surrogate pairs included, unchanged,
// and the escapes those of the UTF-8 bytes, as the batch writes them.
TEST(VisibleLineTest, EscapesWhatTheBatchEscapesAndKeepsEveryOtherCharacter) {
    const struct {
        const char* what;
        std::u16string text;
        std::u16string shown;
    } cases[] = {
        {"empty", u"", u""},
        {"ordinary name", u"Level: QWQUU001.LEV", u"Level: QWQUU001.LEV"},
        {"beyond ASCII", u"Z\u00E1vod \u6C34 \U0001F422.LEV", u"Z\u00E1vod \u6C34 \U0001F422.LEV"},
        {"line feed and carriage return", u"a\nb\rc", u"a\\x0Ab\\x0Dc"},
        {"tab and escape", u"a\tb\u001Bc", u"a\\x09b\\x1Bc"},
        {"next line, a C1 control", u"a\u0085b", u"a\\xC2\\x85b"},
        {"right-to-left override", u"\u202EVEL", u"\\xE2\\x80\\xAEVEL"},
        {"zero-width joiner", u"a\u200Db", u"a\\xE2\\x80\\x8Db"},
        {"lone surrogate", std::u16string(u"a") + char16_t{0xD800} + u"b", u"a\\xED\\xA0\\x80b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VisibleLine(c.text), c.shown);
    }
}

}  // namespace
}  // namespace zelvan
