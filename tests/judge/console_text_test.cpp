// The output reaches a console in pieces that may end inside a character; the characters shown
// must be those of the whole output.

#include "judge/console_text.h"

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace zelvan {
namespace {

TEST(ConsoleText, PiecesCutAnywhereGiveTheWholeText) {
    const std::string texts[] = {
        "runs\\z.rec\n",
        "\xC3\xA9\xE2\x9C\x93 \xF0\x9F\x98\x80\r\n",
        // Ill-formed: a stray continuation, a lead cut short, bad leads, a bad second byte, a
        // surrogate, and a lead at the end.
        "\x80 \xE2\x9C! \xC0\xF5\xFF \xE0\x80z \xED\xA0\x80 \xF0\x9F\x98",
    };
    const Utf8CodePage utf8;
    for (const std::string& text : texts) {
        for (std::size_t first = 0; first <= text.size(); ++first) {
            for (std::size_t second = first; second <= text.size(); ++second) {
                SCOPED_TRACE(::testing::Message() << text << " cut at " << first << ", " << second);
                ConsoleText console;
                std::u16string shown = console.take(text.substr(0, first));
                shown += console.take(text.substr(first, second - first));
                shown += console.take(text.substr(second));
                // Nothing waits once the text ends on a whole character.
                if (text.back() == '\n') {
                    EXPECT_EQ(shown, utf8.widen(text));
                }
                // An unfinished last character waits, and is ill-formed once the next comes.
                shown += console.take("\n");
                EXPECT_EQ(shown, utf8.widen(text + "\n"));
            }
        }
    }
}

}  // namespace
}  // namespace zelvan
