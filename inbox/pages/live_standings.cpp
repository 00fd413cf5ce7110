#include "inbox/pages/live_standings.h"

#include <algorithm>
#include <set>
#include <vector>

// The batch's ranking and page, so that the inbox's standings are the batch's.
#include "judge/html_format.h"
#include "judge/record_format.h"
#include "judge/standings.h"

namespace zelvan::inbox {
namespace {

// Each player's best run, ranked among the other players' best.
struct PlayerRanking {
    std::vector<std::string> players;
    std::vector<JudgeRecord> best;
    std::vector<std::optional<std::size_t>> places;
};

PlayerRanking RankPlayers(std::vector<StoredSubmission> submissions) {
    std::vector<JudgeRecord> records;
    records.reserve(submissions.size());
    for (std::size_t i = 0; i < submissions.size(); ++i) {
        submissions[i].judgement.sequence = i;
        records.push_back(std::move(submissions[i].judgement));
    }
    std::sort(records.begin(), records.end(), ComesBeforeInStandings);
    PlayerRanking ranking;
    std::set<std::string> seen;
    for (JudgeRecord& record : records) {
        // The path is player/sha256.rec, and a name holds no "/".
        std::string player(record.path.substr(0, record.path.find('/')));
        if (seen.insert(player).second) {
            ranking.best.push_back(std::move(record));
        }
    }
    ranking.places = RankRecords(ranking.best);
    for (const JudgeRecord& record : ranking.best) {
        ranking.players.emplace_back(record.path.substr(0, record.path.find('/')));
    }
    return ranking;
}

}  // namespace

std::shared_ptr<const LiveStandings::Snapshot> LiveStandings::current() {
    const std::lock_guard lock(mutex_);
    const std::uint64_t generation = store_.generation();
    if (snapshot_ && snapshot_->generation == generation) {
        return snapshot_;
    }
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->generation = generation;
    PlayerRanking ranking = RankPlayers(store_.allSubmissions());
    OutputLayout layout;
    layout.format = OutputFormat::html;
    layout.ranked = true;
    layout.title = store_.title();
    OutputLayout csv = layout;
    csv.format = OutputFormat::csv;
    AppendPageHead(layout, snapshot->page);
    AppendHeader(csv, snapshot->csv);
    for (std::size_t i = 0; i < ranking.best.size(); ++i) {
        snapshot->places[ranking.players[i]] = ranking.places[i];
        AppendPageRow(layout, ranking.best[i], ranking.places[i], snapshot->page);
        AppendRecord(csv, ranking.best[i], ranking.places[i], i == 0, snapshot->csv);
    }
    AppendPageEnd(snapshot->page);
    AppendFooter(csv, snapshot->csv);
    snapshot_ = std::move(snapshot);
    return snapshot_;
}

std::optional<std::size_t> LiveStandings::placeOf(const std::string& player) {
    const std::shared_ptr<const Snapshot> snapshot = current();
    const auto found = snapshot->places.find(player);
    return found != snapshot->places.end() ? found->second : std::nullopt;
}

std::string LiveStandings::page() {
    return current()->page;
}

std::string LiveStandings::csv() {
    return current()->csv;
}

}  // namespace zelvan::inbox
