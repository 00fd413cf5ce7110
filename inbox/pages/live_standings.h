#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "inbox/store/inbox_store.h"
#include "standings/output_layout.h"
#include "standings/player_standings.h"

namespace zelvan::inbox {

// One of the standings' formats as published: its text and its ETag (a digest of the text);
// for the page, the SHA-256 of its style element's text in base64, as a Content-Security-Policy
// names the one style it allows.
struct PublishedStandings {
    std::string body;
    std::string etag;
    std::string styleSha256Base64;
};

// The standings by player, the judge's own (PlayerStandings, in the judge's formats, by the
// paths the export gives the runs): loaded from the store once, then told of every new
// submission, so that an upload costs a comparison, not a new ranking of every run.
// Disqualified submissions are not ranked: the page lists them apart, with their reasons, and
// the other formats leave them out, as the judge does with the export's recordings alone. The
// ranking and its formats are made again only when asked for after a change.
class LiveStandings {
  public:
    explicit LiveStandings(InboxStore& store);

    // A submission just stored. Calls come in the order the store committed them.
    void add(const StoredSubmission& submission);

    // Loads every submission again: after a disqualification or a restoration.
    void reload();

    // The player's place now; none while the player has no scoring run.
    std::optional<std::size_t> placeOf(const std::string& player);

    // The standings in one of the batch's formats (html, csv, json or markdown).
    PublishedStandings published(OutputFormat format);

  private:
    void loadLocked();
    void addLocked(const StoredSubmission& submission);
    void rankLocked();

    InboxStore& store_;
    std::mutex mutex_;
    std::size_t sequence_ = 0;
    std::unique_ptr<PlayerStandings> players_;
    // Shown on the page apart from the ranking, in the order stored: the run's place in the
    // export and the organiser's reason.
    struct SetApart {
        std::string path;
        std::string reason;
    };
    std::vector<SetApart> disqualified_;
    // Made from players_ when asked for after a change.
    bool ranked_ = false;
    std::map<std::string, std::optional<std::size_t>> places_;
    std::map<OutputFormat, PublishedStandings> published_;
};

}  // namespace zelvan::inbox
