#pragma once

#include <string>
#include <string_view>

namespace zelvan::testing {

// Level names (the 12 bytes of a recording's field, as UTF-8) that would break the Level line,
// draw a second line or reorder the text, and the Level line that every window shows for them.
struct EscapedLevelName {
    const char* what;
    std::string level;
    std::u16string shown;
};

inline const EscapedLevelName kEscapedLevelNames[] = {
    {"a line feed", "t text\nding,", u"Level: t text\\x0Ading,"},
    {"a second line that would read as points", "A\nPoints:150", u"Level: A\\x0APoints:150"},
    {"a carriage return and a tab", "QW\rQU\tU.LEV", u"Level: QW\\x0DQU\\x09U.LEV"},
    {"a right-to-left override", "\xE2\x80\xAEVEL.100UU", u"Level: \\xE2\\x80\\xAEVEL.100UU"},
};

}  // namespace zelvan::testing
