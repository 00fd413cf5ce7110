#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvan::inbox {

// A player's name is shown on pages and in the standings, and names the player's folder when
// the store is exported for the judge, so it must read as itself and be a file name on every
// system: 1 to 40 characters of UTF-8; nothing that the output would escape (controls,
// invisible characters, bytes that are not UTF-8), no backslash (it would read as an escape);
// none of / : * ? " < > | (not allowed in a file name somewhere); not "." or ".."; no blank or
// "." at either end (Windows drops them from a name); not a name that Windows keeps for a
// device (CON, NUL, COM1, ...).
// Returns why `name` is refused, as a sentence for the player, or nothing when it is fine.
std::optional<std::string> WhyPlayerNameRefused(std::string_view name);

inline constexpr std::size_t kMaxPlayerNameCharacters = 40;

// The characters (code points) of well-formed UTF-8 text, as a form's maxlength counts them.
std::size_t CharacterCount(std::string_view text);

}  // namespace zelvan::inbox
