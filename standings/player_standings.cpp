#include "standings/player_standings.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "standings/ranking.h"

namespace zelvan {

std::size_t PlayerStandings::DigestHash::operator()(const Sha256Digest& digest) const {
    // The digest is uniform already: its first bytes are as good a hash as any.
    std::size_t value = 0;
    std::memcpy(&value, digest.data(), sizeof value);
    return value;
}

std::size_t PlayerStandings::DigestHash::operator()(const CopyKey& key) const {
    return (*this)(key.digest) ^ std::hash<const void*>{}(key.player);
}

PlayerStandings::PlayerStandings(std::pmr::memory_resource* memory)
    : memory_(memory), players_(memory), copies_(memory), holders_(memory), shared_(memory) {}

SameRecordings PlayerStandings::add(std::string_view player, JudgeRecord&& record) {
    auto found = players_.find(player);
    if (found == players_.end()) {
        found = players_.emplace(std::pmr::string(player, memory_), Player(memory_)).first;
    }
    const std::pmr::string& name = found->first;
    Player& entry = found->second;

    SameRecordings same;
    bool newRun = true;
    if (record.sha256) {
        const auto [copy, inserted] =
            copies_.try_emplace({*record.sha256, &name}, std::pmr::string(record.path, memory_));
        if (!inserted) {
            newRun = false;
            if (record.path < copy->second) {
                copy->second = record.path;
            }
        } else {
            std::pmr::vector<const Copies::value_type*>& holders =
                holders_.try_emplace(*record.sha256).first->second;
            holders.push_back(&*copy);
            same.count = holders.size() - 1;
            for (std::size_t i = 0; i < std::min(same.count, kMostNamedCopies); ++i) {
                same.named.push_back({*holders[i]->first.player, holders[i]->second});
            }
            if (holders.size() == 2) {
                shared_.insert(*record.sha256);
            }
        }
    }
    if (newRun) {
        ++entry.runs;
    }
    if ((newRun && entry.runs == 1) || IsBetterRun(record, entry.best)) {
        entry.best = std::move(record);
    }
    return same;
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

    // Each player's copies of shared bytes, each with the first others by their paths' bytes.
    struct Marks {
        std::string_view own;
        std::vector<std::string_view> others;
        std::size_t more = 0;
    };
    std::map<std::string_view, std::vector<Marks>> marks;
    for (const Sha256Digest& digest : shared_) {
        std::vector<const Copies::value_type*> holders(holders_.at(digest).begin(),
                                                        holders_.at(digest).end());
        std::sort(holders.begin(), holders.end(),
                  [](const auto* a, const auto* b) { return a->second < b->second; });
        for (const auto* own : holders) {
            Marks mark{own->second, {}, holders.size() - 1};
            for (const auto* other : holders) {
                if (other != own && mark.others.size() < kMostNamedCopies) {
                    mark.others.push_back(other->second);
                }
            }
            mark.more -= mark.others.size();
            marks[*own->first.player].push_back(std::move(mark));
        }
    }
    for (PlayerStanding& row : rows) {
        const auto found = marks.find(row.player);
        if (found == marks.end()) {
            continue;
        }
        std::vector<Marks>& own = found->second;
        std::sort(own.begin(), own.end(),
                  [](const Marks& a, const Marks& b) { return a.own < b.own; });
        const auto pair = [&](std::string_view mine, std::string_view theirs) {
            if (!row.sameAs.empty()) {
                row.sameAs += "; ";
            }
            row.sameAs += mine;
            row.sameAs += " = ";
            row.sameAs += theirs;
        };
        for (const Marks& mark : own) {
            for (const std::string_view other : mark.others) {
                pair(mark.own, other);
            }
            if (mark.more > 0) {
                pair(mark.own, std::to_string(mark.more) +
                                   (mark.more == 1 ? " more player" : " more players"));
            }
        }
    }
    return rows;
}

}  // namespace zelvan
