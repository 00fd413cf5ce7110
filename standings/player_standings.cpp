#include "standings/player_standings.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "standings/ranking.h"

namespace zelvan {

std::size_t PlayerStandings::DigestHash::operator()(const Sha256Digest& digest) const {
    // The digest is uniform already: its first bytes are as good a hash as any.
    std::size_t value = 0;
    std::memcpy(&value, digest.data(), sizeof value);
    return value;
}

PlayerStandings::PlayerStandings(std::pmr::memory_resource* memory)
    : memory_(memory), players_(memory), holders_(memory), shared_(memory) {}

std::vector<SameRecording> PlayerStandings::add(std::string_view player, JudgeRecord&& record) {
    auto found = players_.find(player);
    if (found == players_.end()) {
        found = players_.emplace(std::pmr::string(player, memory_), Player(memory_)).first;
    }
    const std::pmr::string& name = found->first;
    Player& entry = found->second;

    std::vector<SameRecording> others;
    bool newRun = true;
    if (record.sha256) {
        std::pmr::vector<Holder>& holders =
            holders_.try_emplace(*record.sha256, std::pmr::vector<Holder>(memory_)).first->second;
        const auto own = std::find_if(holders.begin(), holders.end(),
                                      [&](const Holder& h) { return h.player == &name; });
        if (own != holders.end()) {
            newRun = false;
            if (record.path < own->path) {
                own->path = record.path;
            }
        } else {
            holders.push_back({&name, std::pmr::string(record.path, memory_)});
            for (std::size_t i = 0; i + 1 < holders.size(); ++i) {
                others.push_back({*holders[i].player, holders[i].path});
            }
            if (holders.size() == 2) {
                shared_.insert(*record.sha256);
            }
        }
    }
    if (newRun) {
        ++entry.runs;
    }
    if (entry.runs == 1 && newRun) {
        entry.best = std::move(record);
    } else if (IsBetterRun(record, entry.best)) {
        entry.best = std::move(record);
    }
    return others;
}

std::vector<PlayerStanding> PlayerStandings::ranked() const {
    std::vector<PlayerStanding> rows;
    rows.reserve(players_.size());
    for (const auto& [name, player] : players_) {
        rows.push_back({name, player.runs, &player.best, std::nullopt, {}});
    }
    std::sort(rows.begin(), rows.end(), [](const PlayerStanding& a, const PlayerStanding& b) {
        return IsBetterRun(*a.best, *b.best);
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].best->points) {
            continue;
        }
        rows[i].place =
            i > 0 && SharesPlace(*rows[i - 1].best, *rows[i].best) ? rows[i - 1].place : i + 1;
    }

    // The pairs of each player that holds bytes another holds too.
    std::map<std::string_view, std::vector<std::pair<std::string_view, std::string_view>>> pairs;
    for (const Sha256Digest& digest : shared_) {
        const std::pmr::vector<Holder>& holders = holders_.at(digest);
        for (const Holder& own : holders) {
            for (const Holder& other : holders) {
                if (&own != &other) {
                    pairs[*own.player].emplace_back(own.path, other.path);
                }
            }
        }
    }
    for (PlayerStanding& row : rows) {
        const auto found = pairs.find(row.player);
        if (found == pairs.end()) {
            continue;
        }
        std::vector<std::pair<std::string_view, std::string_view>>& own = found->second;
        std::sort(own.begin(), own.end());
        for (const auto& [mine, theirs] : own) {
            if (!row.sameAs.empty()) {
                row.sameAs += "; ";
            }
            row.sameAs += mine;
            row.sameAs += " = ";
            row.sameAs += theirs;
        }
    }
    return rows;
}

}  // namespace zelvan
