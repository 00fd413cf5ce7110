/*
 * Runs ApplicationTitle over a table of paths and compares each title with the one expected on the
 * platform, because a backslash ends a folder on Windows and is an ordinary character of the name
 * elsewhere. The lower-casing goes in as a callable that logs its input, so a row checks the title
 * and also how much text was handed over to be lowered.
 */
#include "app/presentation/application_title.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelvan {
namespace {

// ASCII only, and it records what it was asked to lower, which must be all but the first
// character of the name.
struct AsciiLowerCase {
    // Not owned. A pointer, so that copies of the callable still log into the vector of the test.
    std::vector<std::u16string>* asked;

    std::u16string operator()(std::u16string_view text) const {
        asked->emplace_back(text);
        std::u16string lower(text);
        for (char16_t& c : lower) {
            if (c >= u'A' && c <= u'Z') {
                c = static_cast<char16_t>(c - u'A' + u'a');
            }
        }
        return lower;
    }
};

TEST(ApplicationTitleTest, IsTheFileNameUpToItsFirstFullStopWithAllButTheFirstInLowerCase) {
#ifdef _WIN32
    const bool backslashEndsFolders = true;
#else
    const bool backslashEndsFolders = false;
#endif
    const struct {
        std::u16string path;
        std::u16string title;
        std::u16string titleWhereBackslashIsAName;
    } cases[] = {
        {u"/usr/bin/ZelvanCup", u"Zelvancup", u"Zelvancup"},
        {u"/opt/ZELVAN/ZELVANCUP.EXE", u"Zelvancup", u"Zelvancup"},
        {u"zelvan.cup.v2", u"zelvan", u"zelvan"},
        {u"/a.b/Tool", u"Tool", u"Tool"},
        {u"/bin/.hidden", u"", u""},
        {u"C:\\Program Files\\ZelvanCup.exe", u"Zelvancup", u"C:\\program files\\zelvancup"},
        {u"C:\\a.b\\Tool.exe", u"Tool", u"C:\\a"},
        {u"C:/mixed\\ZC.EXE", u"Zc", u"mixed\\zc"},
        {u"\U0001D400BC.exe", u"\U0001D400bc", u"\U0001D400bc"},  // a first character of two units
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row++);
        std::vector<std::u16string> asked;
        const std::u16string title = ApplicationTitle(c.path, AsciiLowerCase{&asked});
        const std::u16string& expected =
            backslashEndsFolders ? c.title : c.titleWhereBackslashIsAName;
        EXPECT_EQ(title, expected);
        // With an empty title the subtraction below would wrap around, so such rows check the
        // title alone.
        if (!expected.empty()) {
            // A high surrogate means the first character takes two units: for U+1D400 followed by
            // "bc" the title has 4 units, so 2 must have been asked for; for "Zelvancup" it is 9 -
            // 1 = 8.
            const std::size_t firstUnits = expected[0] >= 0xD800 && expected[0] <= 0xDBFF ? 2 : 1;
            ASSERT_EQ(asked.size(), 1U);
            EXPECT_EQ(asked[0].size(), expected.size() - firstUnits);
        }
    }
}

}  // namespace
}  // namespace zelvan
