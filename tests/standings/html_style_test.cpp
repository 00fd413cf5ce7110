// The page's style as a server allows it by its hash: the text must be the element's, byte for
// byte, or a browser under that policy shows the page unstyled.
#include <gtest/gtest.h>

#include <string>

#include "standings/formats/html_format.h"
#include "standings/record_format.h"

namespace zelvan {
namespace {

TEST(HtmlPageStyle, IsTheWholeTextOfThePagesStyleElement) {
    std::string page;
    const OutputLayout layout{OutputFormat::html, true};
    AppendHeader(layout, page);
    AppendFooter(layout, page);
    const std::size_t open = page.find("<style>");
    ASSERT_NE(open, std::string::npos);
    const std::size_t start = open + std::string_view("<style>").size();
    const std::size_t close = page.find("</style>", start);
    ASSERT_NE(close, std::string::npos);
    EXPECT_EQ(page.substr(start, close - start), HtmlPageStyleText());
    EXPECT_EQ(page.find("<style", start), std::string::npos) << "a second style element";
}

}  // namespace
}  // namespace zelvan
