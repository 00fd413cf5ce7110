/*
 * Tests a player name rule by rule and returns the sentence for the first rule it breaks, so the
 * order decides what the player reads. Later tests also lean on earlier ones: front() and back()
 * need a name that is not empty, and counting characters needs the well-formed UTF-8 that the
 * comparison with Visible has established.
 */
#include "inbox/submission/player_name.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/unicode.h"
#include "platform/visible_text.h"

namespace zelvan::inbox {
namespace {

constexpr std::string_view kForbiddenInFileNames = "/\\:*?\"<>|";

// Windows opens the device, not a file, for these names, whatever extension follows.
bool IsDeviceName(std::string_view name) {
    // Without a full stop, find gives npos and the whole name is the stem. "con.txt" gives "CON"
    // and is a device; "console" is not.
    const std::string_view stem = name.substr(0, name.find('.'));
    std::string upper;
    for (const char c : stem) {
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    static constexpr std::array<std::string_view, 4> kPlain{"CON", "PRN", "AUX", "NUL"};
    if (std::find(kPlain.begin(), kPlain.end(), upper) != kPlain.end()) {
        return true;
    }
    // The length is tested first, so upper[3] exists. COM1 matches; COM0 and COM10 do not.
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
           upper[3] >= '1' && upper[3] <= '9';
}

}  // namespace

std::size_t CharacterCount(std::string_view text) {
    std::size_t characters = 0;
    // Steps by the bytes of each decoded character, so "Zoë", 4 bytes long, counts as 3.
    for (std::size_t i = 0; i < text.size(); i += unicode::DecodeUtf8At(text, i).units) {
        ++characters;
    }
    return characters;
}

std::optional<std::string> WhyPlayerNameRefused(std::string_view name) {
    if (name.empty()) {
        return "Please enter your player name.";
    }
    // A name that Visible would change in any way holds something it escapes. Backslashes end here
    // too, which is why the message for forbidden characters below does not list them.
    if (Visible(name, Escaping::reversible) != name) {
        return "The player name may not hold control characters, invisible characters, "
               "backslashes or text that is not UTF-8.";
    }
    if (CharacterCount(name) > kMaxPlayerNameCharacters) {
        return "The player name may be at most " + std::to_string(kMaxPlayerNameCharacters) +
               " characters long.";
    }
    if (name.find_first_of(kForbiddenInFileNames) != std::string_view::npos) {
        return "The player name may not hold any of / : * ? \" < > |.";
    }
    if (name == "." || name == "..") {
        return "The player name may not be \".\" or \"..\".";
    }
    if (name.front() == ' ' || name.back() == ' ' || name.front() == '.' || name.back() == '.') {
        return "The player name may not start or end with a blank or a full stop.";
    }
    if (IsDeviceName(name)) {
        return "The player name may not be a name that Windows keeps for a device (CON, PRN, "
               "AUX, NUL, COM1 to COM9, LPT1 to LPT9).";
    }
    return std::nullopt;
}

}  // namespace zelvan::inbox
