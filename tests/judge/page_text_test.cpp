// Names on a page: besides the controls that every format escapes, the invisible characters
// that reorder the text after them.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "judge/page_text.h"

namespace zelvan::judge_test {
namespace {

TEST(PageText, EscapesControlsAndBidirectionalControlsAlike) {
    const struct {
        std::string_view text;
        const char* shown;
    } cases[] = {
        {"cup/alice/run1.rec", "cup/alice/run1.rec"},
        {"", ""},
        {"X\nPoints: 15", "X\\x0APoints: 15"},
        {"\xff.rec", "\\xFF.rec"},
        // Every bidirectional control: the Arabic letter mark, the two marks, the embeddings and
        // overrides, the isolates.
        {"\xD8\x9C", "\\xD8\\x9C"},
        {"\xE2\x80\x8E\xE2\x80\x8F", "\\xE2\\x80\\x8E\\xE2\\x80\\x8F"},
        {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE",
         "\\xE2\\x80\\xAA\\xE2\\x80\\xAB\\xE2\\x80\\xAC\\xE2\\x80\\xAD\\xE2\\x80\\xAE"},
        {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
         "\\xE2\\x81\\xA6\\xE2\\x81\\xA7\\xE2\\x81\\xA8\\xE2\\x81\\xA9"},
        // Their neighbours are ordinary text: U+200D, U+2028, U+202F, U+2064, U+206A, U+061B and
        // U+061D; and letters written right to left.
        {"\xE2\x80\x8D\xE2\x80\xA8\xE2\x80\xAF\xE2\x81\xA4\xE2\x81\xAA\xD8\x9B\xD8\x9D",
         "\xE2\x80\x8D\xE2\x80\xA8\xE2\x80\xAF\xE2\x81\xA4\xE2\x81\xAA\xD8\x9B\xD8\x9D"},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.rec", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.rec"},
        // A cut-off control at the end is not UTF-8 at all: escaped as such.
        {"a\xE2\x80", "a\\xE2\\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(PageText(c.text), c.shown);
    }
}

}  // namespace
}  // namespace zelvan::judge_test
