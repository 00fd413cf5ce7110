#include "inbox/pages/live_standings.h"

#include <algorithm>
#include <span>

#include "inbox/export/export_archive.h"
#include "inbox/pages/html_text.h"
#include "platform/sha256.h"
#include "standings/ranking.h"
#include "standings/record_format.h"

namespace zelvan::inbox {
namespace {

constexpr std::array<OutputFormat, 4> kPublishedFormats{OutputFormat::html, OutputFormat::csv,
                                                        OutputFormat::json, OutputFormat::markdown};

std::span<const std::byte> BytesOf(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

std::string EtagOf(const std::string& body) {
    // Strong: the same bytes, whatever the time or the server's start.
    return "\"" + Sha256Hex(BytesOf(body)).substr(0, 32) + "\"";
}

// The text of the page's one style element, exactly as the browser hashes it.
std::string_view StyleText(std::string_view page) {
    constexpr std::string_view kOpen = "<style>";
    const std::size_t open = page.find(kOpen);
    if (open == std::string_view::npos) {
        return {};
    }
    const std::size_t start = open + kOpen.size();
    return page.substr(start, page.find("</style>", start) - start);
}

// A table wider than the window scrolls inside its frame, which a keyboard reaches only when
// the frame takes the focus.
void LetKeyboardScrollTables(std::string& page) {
    constexpr std::string_view kFrame = "<div class=\"standings\">";
    constexpr std::string_view kFocusable = "<div class=\"standings\" tabindex=\"0\">";
    for (std::size_t at = page.find(kFrame); at != std::string::npos;
         at = page.find(kFrame, at + kFocusable.size())) {
        page.replace(at, kFrame.size(), kFocusable);
    }
}

// The runs set apart, as a table of the page's own style after the ranking.
std::string DisqualifiedTable(const auto& disqualified) {
    std::string table =
        "<h2 id=\"disqualified\">Disqualified</h2>\n<div class=\"standings\">\n"
        "<table aria-labelledby=\"disqualified\">\n<thead>\n<tr><th scope=\"col\">Recording</th>"
        "<th scope=\"col\">Reason</th></tr>\n</thead>\n<tbody>\n";
    for (const auto& run : disqualified) {
        table += "<tr class=\"unscored\"><th scope=\"row\">" + Html(run.path) +
                 "</th><td>Disqualified by the organiser: " + Html(run.reason) + "</td></tr>\n";
    }
    return table + "</tbody>\n</table>\n</div>\n";
}

}  // namespace

LiveStandings::LiveStandings(InboxStore& store) : store_(store) {
    const std::lock_guard lock(mutex_);
    loadLocked();
}

void LiveStandings::loadLocked() {
    best_.clear();
    disqualified_.clear();
    sequence_ = 0;
    ranked_ = false;
    for (StoredSubmission& submission : store_.allSubmissions()) {
        if (!submission.disqualified) {
            addLocked(std::move(submission.judgement), submission.player);
        } else {
            disqualified_.push_back(
                {ExportedRecordingPath(submission), submission.disqualified->reason});
        }
    }
}

void LiveStandings::reload() {
    const std::lock_guard lock(mutex_);
    loadLocked();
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
    places_.clear();
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The path is recordings/player/sha256.rec, and a name holds no "/".
        std::string_view path = records[i].path;
        path.remove_prefix(path.find('/') + 1);
        places_[std::string(path.substr(0, path.find('/')))] = places[i];
    }
    for (const OutputFormat format : kPublishedFormats) {
        OutputLayout layout;
        layout.format = format;
        layout.ranked = true;
        layout.title = store_.title();
        std::string body;
        AppendHeader(layout, body);
        for (std::size_t i = 0; i < records.size(); ++i) {
            AppendRecord(layout, records[i], places[i], i == 0, body);
        }
        AppendFooter(layout, body);
        std::string styleHash;
        if (format == OutputFormat::html) {
            if (!disqualified_.empty()) {
                body.insert(body.rfind("</body>"), DisqualifiedTable(disqualified_));
            }
            LetKeyboardScrollTables(body);
            styleHash = DigestBase64(Sha256Of(BytesOf(StyleText(body))));
        }
        std::string etag = EtagOf(body);
        published_[format] = {std::move(body), std::move(etag), std::move(styleHash)};
    }
    ranked_ = true;
}

std::optional<std::size_t> LiveStandings::placeOf(const std::string& player) {
    const std::lock_guard lock(mutex_);
    rankLocked();
    const auto found = places_.find(player);
    return found != places_.end() ? found->second : std::nullopt;
}

PublishedStandings LiveStandings::published(OutputFormat format) {
    const std::lock_guard lock(mutex_);
    rankLocked();
    return published_[format];
}

}  // namespace zelvan::inbox
