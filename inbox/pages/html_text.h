#pragma once

#include <string>
#include <string_view>

namespace zelvan::inbox {

// Text from outside (a player's name, a level name) as it may stand in a page (AppendHtmlText).
std::string Html(std::string_view text);

// A whole page in the inbox's style: its title, the stylesheet, and `body` (already HTML).
// A wide page has room for a table.
std::string Page(std::string_view title, std::string_view body, bool wide = false);

// A form's hidden field.
std::string HiddenField(std::string_view name, std::string_view value);

// The inbox's one stylesheet, served as /style.css so that pages need no inline style.
std::string_view StyleSheet();

}  // namespace zelvan::inbox
