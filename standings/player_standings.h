#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/sha256.h"
#include "standings/judge_record.h"

namespace zelvan {

// How many other players' runs the standings name for one recording that they sent too; the
// rest are counted. Many players may send one recording (a run passed around): naming them all
// in every one of their rows would grow with the square of their number.
inline constexpr std::size_t kMostNamedCopies = 3;

// A player's row of the standings by player.
struct PlayerStanding {
    std::string_view player;
    // How many different recordings the player sent: the same bytes twice count once.
    std::size_t runs = 0;
    // The run that stands for the player (see IsBetterRun).
    const JudgeRecord* best = nullptr;
    // As RankRecords gives it: none while the player has no scoring run.
    std::optional<std::size_t> place;
    // The player's recordings whose very bytes another player sent too, as pairs "own = other"
    // of their paths, ordered by their bytes and joined by "; "; for each own recording at most
    // kMostNamedCopies pairs, then "own = N more players" for the rest. Empty when none.
    std::string sameAs;
};

// The runs of other players with the same bytes as the one just added: the first of them, by
// the order they came in, and how many there are.
struct SameRecordings {
    struct Run {
        std::string_view player;
        std::string_view path;
    };
    std::vector<Run> named;
    std::size_t count = 0;
};

// The standings by player, made one run at a time, so that a batch keeps only what they need
// and a live page pays a comparison per run added: each player's best run and how many runs
// the player sent, and who sent which bytes (by the runs' SHA-256). A run without a SHA-256
// (a refused path, a file that could not be read) counts as a run of its own.
class PlayerStandings {
  public:
    explicit PlayerStandings(std::pmr::memory_resource* memory = std::pmr::get_default_resource());
    PlayerStandings(const PlayerStandings&) = delete;
    PlayerStandings& operator=(const PlayerStandings&) = delete;

    // Adds a run of `player`, which may be a view into the record's own texts: it is copied
    // before the record is taken. Returns the runs of other players that hold the same bytes,
    // the first time this player's recording meets them, so that a batch can tell of each new
    // copy once; both stay in the standings for the organiser to decide. The views are valid
    // until the next add().
    SameRecordings add(std::string_view player, JudgeRecord&& record);

    std::size_t playerCount() const { return players_.size(); }

    // Every player in standings order (by their best runs, IsBetterRun), with their places:
    // ties share a place as RankRecords has them. Views into these standings, valid until the
    // next add().
    std::vector<PlayerStanding> ranked() const;

    // Room for this many runs, for a batch that knows how many it has: the tables then grow
    // once.
    void reserve(std::size_t runs);

  private:
    struct Player {
        explicit Player(std::pmr::memory_resource* memory) : best(memory) {}
        JudgeRecord best;
        std::size_t runs = 0;
    };
    // A player's recording of some bytes, by the path that stands for it: the first by the
    // paths' bytes of the player's runs with those bytes.
    struct Copy {
        const std::pmr::string* player = nullptr;
        std::string_view path;
    };
    struct CopyKey {
        Sha256Digest digest;
        const std::pmr::string* player;
        friend bool operator==(const CopyKey&, const CopyKey&) = default;
    };
    struct DigestHash {
        std::size_t operator()(const Sha256Digest& digest) const;
        std::size_t operator()(const CopyKey& key) const;
    };

    // A copy of `text` in texts_, which lives as long as these standings.
    std::string_view keep(std::string_view text);
    // Keeps the smaller of the copy's path and `path`, as the one that stands for it.
    void keepFirstPath(Copy& copy, std::string_view path);

    std::pmr::memory_resource* memory_;
    // The copies' paths, one after the other: a batch keeps one for every recording, so each
    // costs its characters and no more.
    std::pmr::monotonic_buffer_resource texts_;
    std::pmr::map<std::pmr::string, Player, std::less<>> players_;
    // Every digest's first copy, which is all that most recordings ever have.
    std::pmr::unordered_map<Sha256Digest, Copy, DigestHash> firsts_;
    // The copies of other players after the first, which make a digest shared.
    std::pmr::unordered_map<CopyKey, Copy, DigestHash> others_;
    // Each shared digest's copies after the first, in the order they came.
    std::pmr::unordered_map<Sha256Digest, std::pmr::vector<const Copy*>, DigestHash> shared_;
};

}  // namespace zelvan
