#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "inbox/store/inbox_store.h"

namespace zelvan::inbox {

// The standings by player, made again from the store only when a commit changed it, so that
// a busy inbox ranks once per batch rather than once per request.
class LiveStandings {
  public:
    explicit LiveStandings(InboxStore& store) : store_(store) {}

    // The player's place now; none while the player has no scoring run.
    std::optional<std::size_t> placeOf(const std::string& player);

    // The standings page, and the same standings as csv (the batch's columns and escapes).
    std::string page();
    std::string csv();

  private:
    struct Snapshot {
        std::uint64_t generation = 0;
        std::map<std::string, std::optional<std::size_t>> places;
        std::string page;
        std::string csv;
    };
    std::shared_ptr<const Snapshot> current();

    InboxStore& store_;
    std::mutex mutex_;
    std::shared_ptr<const Snapshot> snapshot_;
};

}  // namespace zelvan::inbox
