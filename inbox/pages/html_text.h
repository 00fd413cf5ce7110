#pragma once

#include <string>
#include <string_view>

namespace zelvan::inbox {

// Text from outside (a player's name, a level name) as it may stand in a page (AppendHtmlText).
std::string Html(std::string_view text);

// A whole page in the inbox's style: its title, the stylesheet, and `body` (already HTML).
std::string Page(std::string_view title, std::string_view body);

// The inbox's one stylesheet, served as /style.css so that pages need no inline style.
std::string_view StyleSheet();

}  // namespace zelvan::inbox
