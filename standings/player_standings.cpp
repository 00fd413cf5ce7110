/*
 * Folds runs into one entry per player as they arrive, and builds the sorted rows on request.
 * add() files each digest under its first sender in firsts_ and under each later player in
 * others_, while shared_ lists those later copies. ranked() joins shared_ back to firsts_ to write
 * the pairs. Copies refer to map keys and to each other's nodes by address, which holds because
 * inserting and rehashing leave nodes in place and nothing here erases one.
 */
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
    // A player's name lives as long as the standings, so its address names the player.
    return (*this)(key.digest) ^ std::hash<const void*>{}(key.player);
}

PlayerStandings::PlayerStandings(std::pmr::memory_resource* memory)
    : memory_(memory),
      texts_(memory),
      players_(memory),
      firsts_(memory),
      others_(memory),
      shared_(memory) {}

void PlayerStandings::reserve(std::size_t runs) {
    firsts_.reserve(runs);
}

std::string_view PlayerStandings::keep(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    // Alignment 1 packs the paths without gaps. The monotonic resource releases nothing before it
    // is destroyed, so a path that keepFirstPath replaces keeps its old text in memory.
    auto* kept = static_cast<char*>(texts_.allocate(text.size(), 1));
    std::memcpy(kept, text.data(), text.size());
    return {kept, text.size()};
}

void PlayerStandings::keepFirstPath(Copy& copy, std::string_view path) {
    if (path < copy.path) {
        copy.path = keep(path);
    }
}

SameRecordings PlayerStandings::add(std::string_view player, JudgeRecord&& record) {
    auto found = players_.find(player);
    if (found == players_.end()) {
        found = players_.emplace(std::pmr::string(player, memory_), Player(memory_)).first;
    }
    // The key's address stands for the player in Copy and CopyKey: each name has one node in
    // players_, so comparing pointers is enough.
    const std::pmr::string* name = &found->first;
    Player& entry = found->second;

    SameRecordings same;
    bool newRun = true;
    if (record.sha256) {
        const Sha256Digest& digest = *record.sha256;
        const auto [first, firstMet] = firsts_.try_emplace(digest);
        if (firstMet) {
            first->second = {name, keep(record.path)};
        } else if (first->second.player == name) {
            // The same player sent these bytes before: the run isn't counted again, but its path
            // may become the one that stands for the copy.
            newRun = false;
            keepFirstPath(first->second, record.path);
        } else {
            const auto [other, otherMet] = others_.try_emplace({digest, name});
            if (!otherMet) {
                newRun = false;
                keepFirstPath(other->second, record.path);
            } else {
                other->second = {name, keep(record.path)};
                std::pmr::vector<const Copy*>& copies = shared_.try_emplace(digest).first->second;
                // The new copy isn't in the list yet, so the list's size plus the first sender
                // counts the other players: for a third player, 1 + 1 = 2.
                same.count = copies.size() + 1;
                same.named.push_back({*first->second.player, first->second.path});
                for (std::size_t i = 0; i < copies.size() && same.named.size() < kMostNamedCopies;
                     ++i) {
                    same.named.push_back({*copies[i]->player, copies[i]->path});
                }
                copies.push_back(&other->second);
            }
        }
    }
    if (newRun) {
        ++entry.runs;
    }
    // On a player's first run entry.best is still a default record, so the run is taken without
    // comparing. A repeat that isn't counted can still become the best, for instance when all else
    // ties and its path sorts lower.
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
    // The sort puts scoring runs ahead of the rest and equal keys side by side, so looking one row
    // back finds every tie.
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
    for (const auto& [digest, copies] : shared_) {
        std::vector<const Copy*> holders{&firsts_.at(digest)};
        holders.insert(holders.end(), copies.begin(), copies.end());
        std::sort(holders.begin(), holders.end(),
                  [](const Copy* a, const Copy* b) { return a->path < b->path; });
        for (const Copy* own : holders) {
            // The last value starts as the number of all other holders and loses those named
            // below: with six holders, 5 - 3 leaves 2 to be counted.
            Marks mark{own->path, {}, holders.size() - 1};
            // Only the first few are looked at, or many holders would cost the square of their
            // number.
            for (const Copy* other : holders) {
                if (mark.others.size() == kMostNamedCopies) {
                    break;
                }
                if (other != own) {
                    mark.others.push_back(other->path);
                }
            }
            mark.more -= mark.others.size();
            marks[*own->player].push_back(std::move(mark));
        }
    }
    for (PlayerStanding& row : rows) {
        const auto found = marks.find(row.player);
        if (found == marks.end()) {
            continue;
        }
        std::vector<Marks>& own = found->second;
        // shared_ iterates in no fixed order, so this sort is what puts a player's pairs in order
        // of their own paths.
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
                // The temporary string lives until the call returns, and pair copies its text into
                // sameAs.
                pair(mark.own, std::to_string(mark.more) +
                                   (mark.more == 1 ? " more player" : " more players"));
            }
        }
    }
    return rows;
}

}  // namespace zelvan
