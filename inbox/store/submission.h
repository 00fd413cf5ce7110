#pragma once

#include <cstddef>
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
    std::string receipt;
    std::string player;
    std::string sha256;
    std::string receivedAt;
    JudgeRecord judgement;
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
