#pragma once

#include <string>
#include <string_view>

namespace zelvan {

// Names and paths on a page that a browser or a forum lays out: escaped as visible_text.h says
// (controls and bytes that are not UTF-8 as \xHH), and the bidirectional controls too (U+061C,
// U+200E, U+200F, U+202A..U+202E, U+2066..U+2069), each byte as \xHH. Those are invisible but
// reorder what follows them, so that "run\u202Ecer.exe" would read as "runexe.rec"; on a page
// they are the one way left to make a name look like another.
std::string PageText(std::string_view text);

}  // namespace zelvan
