#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/recording_analysis.h"
#include "inbox/store/submission.h"

namespace zelvan::inbox {

// What the event's page says of the event: its title, whether it is open and until when.
struct EventHeading {
    std::string title;
    std::string state;  // EventStateText
    bool open = true;
};

// The event's page: its title, its state and, while it is open, the form that sends a
// recording (it works without scripts). `message` (a refusal of the last try) is shown above
// the form; `player` fills its field.
std::string EventPage(const EventHeading& event, std::string_view message = {},
                      std::string_view player = {});

// The answer to an upload, and the receipt's page later: the window's three lines, the
// verdict, the player's place now (none while the player has no scoring run) and the receipt.
std::string ReceiptPage(std::string_view title, const StoredSubmission& submission,
                        std::optional<std::size_t> place, bool alreadySent);

// An upload that the window's analysis does not accept: its three lines and why.
std::string NotAcceptedPage(std::string_view title, const RecordingAnalysis& analysis,
                            std::string_view why);

// A short page that says what went wrong, with a way back to the form.
std::string MessagePage(std::string_view title, std::string_view heading, std::string_view message);

// The receipt's page for people and tools: /receipts/<id>.
std::string ReceiptPath(std::string_view receipt);

// The receipt as JSON for tools: sha256, verdict, points, receipt (the page's path), player,
// received_at, level, result, place.
std::string ReceiptJson(const StoredSubmission& submission, std::optional<std::size_t> place);

}  // namespace zelvan::inbox
