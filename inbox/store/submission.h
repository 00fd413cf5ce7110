#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "inbox/submission/upload_judgement.h"

namespace zelvan::inbox {

// An upload judged and about to be stored.
struct NewSubmission {
    std::string player;
    std::vector<std::byte> bytes;
    std::string sha256;
    JudgeRecord judgement;  // its path is ExportPath(player, sha256)
    std::string receivedAt;
    std::string clientAddress;
};

// A submission as stored: what its receipt shows.
struct StoredSubmission {
    // The row's number: the organiser's pages name a submission by it.
    std::int64_t id = 0;
    std::string receipt;
    std::string player;
    std::string sha256;
    std::string receivedAt;
    JudgeRecord judgement;
    // Set aside by the organiser, with the reason given: kept, shown as such, not ranked.
    struct Disqualification {
        std::string reason;
        std::string at;
    };
    std::optional<Disqualification> disqualified;
};

enum class StoreOutcome {
    stored,       // new: the first time this player sent these bytes
    alreadySent,  // the player sent these bytes before: the first receipt
    diskFull,     // nothing stored: no room
    failed,       // nothing stored: another failure, told in `error`
};

struct SubmitResult {
    StoreOutcome outcome = StoreOutcome::failed;
    StoredSubmission submission;  // for stored and alreadySent
    std::string error;
};

}  // namespace zelvan::inbox
