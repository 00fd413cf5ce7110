#include "inbox/pages/live_standings.h"

#include <algorithm>

#include "standings/ranking.h"
#include "standings/record_format.h"

namespace zelvan::inbox {

LiveStandings::LiveStandings(InboxStore& store) : store_(store) {
    const std::lock_guard lock(mutex_);
    for (StoredSubmission& submission : store_.allSubmissions()) {
        addLocked(std::move(submission.judgement), submission.player);
    }
}

void LiveStandings::add(const StoredSubmission& submission) {
    const std::lock_guard lock(mutex_);
    addLocked(submission.judgement, submission.player);
}

// A player's best run is the one that comes first in standings order; the order in which the
// runs were stored is its last key, as the order judged is the batch's.
void LiveStandings::addLocked(JudgeRecord record, const std::string& player) {
    record.sequence = sequence_++;
    const auto [place, added] = best_.try_emplace(player, record);
    if (!added && ComesBeforeInStandings(record, place->second)) {
        place->second = std::move(record);
    } else if (!added) {
        return;
    }
    ranked_ = false;
}

void LiveStandings::rankLocked() {
    if (ranked_) {
        return;
    }
    std::vector<JudgeRecord> records;
    records.reserve(best_.size());
    for (const auto& [player, record] : best_) {
        records.push_back(record);
    }
    const std::vector<std::optional<std::size_t>> places = RankRecords(records);
    OutputLayout layout;
    layout.format = OutputFormat::html;
    layout.ranked = true;
    layout.title = store_.title();
    OutputLayout csv = layout;
    csv.format = OutputFormat::csv;
    places_.clear();
    page_.clear();
    csv_.clear();
    AppendHeader(layout, page_);
    AppendHeader(csv, csv_);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The path is player/sha256.rec, and a name holds no "/".
        const std::string_view path = records[i].path;
        places_[std::string(path.substr(0, path.find('/')))] = places[i];
        AppendRecord(layout, records[i], places[i], i == 0, page_);
        AppendRecord(csv, records[i], places[i], i == 0, csv_);
    }
    AppendFooter(layout, page_);
    AppendFooter(csv, csv_);
    ranked_ = true;
}

std::optional<std::size_t> LiveStandings::placeOf(const std::string& player) {
    const std::lock_guard lock(mutex_);
    rankLocked();
    const auto found = places_.find(player);
    return found != places_.end() ? found->second : std::nullopt;
}

std::string LiveStandings::page() {
    const std::lock_guard lock(mutex_);
    rankLocked();
    return page_;
}

std::string LiveStandings::csv() {
    const std::lock_guard lock(mutex_);
    rankLocked();
    return csv_;
}

}  // namespace zelvan::inbox
