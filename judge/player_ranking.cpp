/*
 * Assigns each judged run to a player, passes it to the standings and returns the messages it
 * calls for. add finds the player from the path and the root it was named by; with no player, the
 * run's own path stands in and a problem is reported. The standings' answer about identical
 * recordings becomes a note.
 */
#include "judge/player_ranking.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace zelvan {
namespace {

std::string SameRecordingNote(const SameRecordings& same) {
    std::string note = "the same recording as ";
    for (std::size_t i = 0; i < same.named.size(); ++i) {
        if (i > 0) {
            // " and " joins the last two names only when the list is complete. With three named of
            // five it reads "a, b, c and 2 more", leaving the "and" to the remainder.
            note += i + 1 == same.named.size() && same.count == same.named.size() ? " and " : ", ";
        }
        note += std::string(same.named[i].path) + " (sent by " + std::string(same.named[i].player) +
                ")";
    }
    if (same.count > same.named.size()) {
        note += " and " + std::to_string(same.count - same.named.size()) + " more";
    }
    return note + (same.count == 1 ? "; both are" : "; all are") +
           " ranked, as the organiser decides";
}

}  // namespace

PlayerRanking::PlayerRanking(const PlayerPattern* pattern, const std::vector<NativePath>& named,
                             std::pmr::memory_resource* memory)
    : pattern_(pattern), named_(named), standings_(memory) {}

std::vector<RunMessage> PlayerRanking::add(JudgeRecord record, std::size_t namedIndex) {
    // The index starts at SIZE_MAX, so the first run sets root_, which whyNoPlayer also reads.
    if (namedIndex != rootIndex_) {
        root_ = PathBytes(named_[namedIndex]);
        rootIndex_ = namedIndex;
    }
    const bool namedItself = std::string_view(root_) == std::string_view(record.path);
    std::optional<std::string_view> player = PlayerOf(
        record.path, namedItself ? std::nullopt : std::optional<std::string_view>(root_), pattern_);
    std::vector<RunMessage> messages;
    // Copied now because the record is moved into the standings before the note needs its path.
    std::string path(record.path);
    if (!player) {
        messages.push_back({path, whyNoPlayer(namedItself), true});
        player = record.path;
    }
    const SameRecordings same = standings_.add(*player, std::move(record));
    if (same.count > 0) {
        messages.push_back({std::move(path), SameRecordingNote(same), false});
    }
    return messages;
}

std::string PlayerRanking::whyNoPlayer(bool namedItself) const {
    const std::string ranked = "; ranked under its own path";
    if (pattern_ != nullptr) {
        return "--player-from finds no player in its path" + ranked;
    }
    if (namedItself) {
        return "no player: named by itself, not found in a player's folder (see --player-from)" +
               ranked;
    }
    return "no player: not in a player's folder below " + root_ + ranked;
}

}  // namespace zelvan
