#pragma once

#include <string>
#include <string_view>

namespace zelvan {

// Appends `text` as it may stand in HTML, in an element or a quoted attribute: escaped as
// visible_text.h says, then &, <, >, " and ' as character references.
void AppendHtmlText(std::string& out, std::string_view text);

}  // namespace zelvan
