/*
 * Tests a reason for being blank, then unreadable, then too long, and answers with the first
 * complaint that applies.
 */
#include "inbox/organiser/disqualification_reason.h"

#include "inbox/submission/player_name.h"
#include "platform/visible_text.h"

namespace zelvan::inbox {

std::optional<std::string> WhyReasonRefused(std::string_view reason) {
    if (reason.find_first_not_of(' ') == std::string_view::npos) {
        return "Please give the reason for the disqualification.";
    }
    // A text that Visible changes in any way is refused, not quietly repaired.
    if (Visible(reason) != reason) {
        return "The reason may not hold control characters, invisible characters or text that "
               "is not UTF-8.";
    }
    if (CharacterCount(reason) > kMaxReasonCharacters) {
        return "The reason may be at most " + std::to_string(kMaxReasonCharacters) +
               " characters long.";
    }
    return std::nullopt;
}

}  // namespace zelvan::inbox
