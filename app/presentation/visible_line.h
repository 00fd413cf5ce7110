#pragma once

#include <string>
#include <string_view>

namespace zelvan {

// A text from outside (a recording's level name) as a label shows it: on one line, unable to
// draw over the lines below it or to pass for another text. What the batch writes as \xHH
// escapes (line ends, tabs, other controls, the invisible characters that reorder, join or hide
// text) is written here the same way, as the escapes of its UTF-8 bytes; everything else stays
// as it is, so an ordinary name reads exactly as before.
std::u16string VisibleLine(std::u16string_view text);

}  // namespace zelvan
