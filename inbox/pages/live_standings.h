#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "inbox/store/inbox_store.h"

namespace zelvan::inbox {

// The standings by player, kept in memory as each player's best run: loaded from the store
// once, then told of every new submission, so that an upload costs a comparison, not a new
// ranking of every run. The ranking, the page and the csv are made again only when asked for
// after a change.
class LiveStandings {
  public:
    explicit LiveStandings(InboxStore& store);

    // A submission just stored. Calls come in the order the store committed them.
    void add(const StoredSubmission& submission);

    // The player's place now; none while the player has no scoring run.
    std::optional<std::size_t> placeOf(const std::string& player);

    // The standings page and csv, in the batch's formats.
    std::string page();
    std::string csv();

  private:
    void addLocked(JudgeRecord record, const std::string& player);
    void rankLocked();

    InboxStore& store_;
    std::mutex mutex_;
    std::size_t sequence_ = 0;
    std::map<std::string, JudgeRecord> best_;
    // Made from best_ when asked for after a change.
    bool ranked_ = false;
    std::map<std::string, std::optional<std::size_t>> places_;
    std::string page_;
    std::string csv_;
};

}  // namespace zelvan::inbox
