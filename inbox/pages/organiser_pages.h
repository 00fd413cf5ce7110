#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "inbox/organiser/event_window.h"
#include "inbox/store/organiser_store.h"
#include "inbox/store/submission.h"

namespace zelvan::inbox {

// The page a sign-in link opens: a button that signs in, so that opening the link (as a mail
// program's preview may) changes nothing. `usable` is false for a link used or expired.
std::string SignInPage(std::string_view title, std::string_view token, bool usable);

// A page of the organiser's asked for without a session.
std::string NotSignedInPage(std::string_view title);

// The players who sent the same bytes, by content: the same-recording marks.
using PlayersByContent = std::map<std::string, std::vector<std::string>, std::less<>>;
PlayersByContent PlayersOfEachContent(const std::vector<StoredSubmission>& submissions);

// The organiser's desk: the event's state and settings, opening or closing it now, the
// export, the list of every submission (only `player`'s when set) with the same-recording
// marks, and the latest changes.
struct DeskView {
    EventSettings event;
    std::string state;  // EventStateText
    bool open = true;
    std::vector<StoredSubmission> submissions;  // oldest first
    PlayersByContent sameContent;
    std::string player;  // the filter
    std::vector<OrganiserChange> changes;
    std::string formToken;
    std::string message;  // a refusal of the last change
};
std::string DeskPage(const DeskView& view);

// One submission for review: its readings, its receipt, its download, and the form that
// disqualifies it with a reason or restores it.
std::string SubmissionReviewPage(std::string_view title, const StoredSubmission& submission,
                                 const std::vector<std::string>& samePlayers,
                                 std::string_view formToken, std::string_view message = {});

// The organiser's address of a submission: /organiser/submissions/<id>.
std::string ReviewPath(std::int64_t id);

}  // namespace zelvan::inbox
