#pragma once

#include <cstddef>
#include <memory_resource>
#include <string>
#include <vector>

#include "judge/player_of_path.h"
#include "platform/native_path.h"
#include "standings/judge_record.h"
#include "standings/player_standings.h"

namespace zelvan {

// A message about a run for stderr: a problem (its player cannot be told, which makes the exit
// status 1) or a note (the same bytes as another player's run).
struct RunMessage {
    std::string path;
    std::string text;
    bool problem = false;
};

// The batch's standings by player, told each run as it is judged: its player comes from the
// path it was named by or found below (see PlayerOf), and a run whose player cannot be told is
// ranked under its own path.
class PlayerRanking {
  public:
    // `pattern` may be null (players by folder); both it and `named` outlive the ranking.
    PlayerRanking(const PlayerPattern* pattern, const std::vector<NativePath>& named,
                  std::pmr::memory_resource* memory);

    // Adds a run found below, or named as, named[namedIndex]; returns what to tell of it.
    std::vector<RunMessage> add(JudgeRecord record, std::size_t namedIndex);

    void reserve(std::size_t runs) { standings_.reserve(runs); }
    const PlayerStandings& standings() const { return standings_; }

  private:
    std::string whyNoPlayer(bool namedItself) const;

    const PlayerPattern* pattern_;
    const std::vector<NativePath>& named_;
    // The text of the path named that the last run came by: runs come in the order of the
    // paths named, so one is made for each.
    std::size_t rootIndex_ = SIZE_MAX;
    std::string root_;
    PlayerStandings standings_;
};

}  // namespace zelvan
