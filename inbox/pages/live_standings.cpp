/*
 * Keeps the standings in memory and renders them only when someone asks. Loading or adding a run
 * just clears ranked_; the next request for a place or a published body ranks the players and
 * rebuilds every format together, so places and bodies agree. One mutex guards all of this state,
 * and the methods ending in Locked expect their caller to hold it.
 */
#include "inbox/pages/live_standings.h"

#include <algorithm>
#include <span>

#include "inbox/export/export_archive.h"
#include "inbox/pages/html_text.h"
#include "platform/sha256.h"
#include "standings/record_format.h"

namespace zelvan::inbox {
namespace {

constexpr std::array<OutputFormat, 4> kPublishedFormats{OutputFormat::html, OutputFormat::csv,
                                                        OutputFormat::json, OutputFormat::markdown};

std::span<const std::byte> BytesOf(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

// The tag keeps 128 bits of the digest as 32 hex digits; the quotes belong to the ETag syntax.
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
    // Without a closing tag, find returns npos and substr stops at the page's end, giving the rest
    // of the page.
    return page.substr(start, page.find("</style>", start) - start);
}

// The runs set apart, as a table of the page's own style after the ranking.
// Its frame, as the standings' own, takes the focus so that a keyboard scrolls a wide table.
std::string DisqualifiedTable(const auto& disqualified) {
    std::string table =
        "<h2 id=\"disqualified\">Disqualified</h2>\n<div class=\"standings\" tabindex=\"0\" "
        "role=\"region\" aria-labelledby=\"disqualified\">\n"
        "<table>\n<thead>\n<tr><th scope=\"col\">Recording</th>"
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

// Rebuilds from the store because add can only append: a run disqualified or restored later
// changes sides only here.
void LiveStandings::loadLocked() {
    players_ = std::make_unique<PlayerStandings>();
    disqualified_.clear();
    sequence_ = 0;
    ranked_ = false;
    for (const StoredSubmission& submission : store_.allSubmissions()) {
        if (!submission.disqualified) {
            addLocked(submission);
        } else {
            // A disqualified run takes no sequence number: if the second of three is set apart,
            // the others get 0 and 1.
            disqualified_.push_back(
                {ExportedRecordingPath(submission), submission.disqualified->reason});
        }
    }
}

void LiveStandings::reload() {
    const std::lock_guard lock(mutex_);
    loadLocked();
}

// Disqualification is not checked here, so the caller must pass a run that counts.
void LiveStandings::add(const StoredSubmission& submission) {
    const std::lock_guard lock(mutex_);
    addLocked(submission);
}

// The order in which the runs were stored is the last key of the standings, as the order
// judged is the batch's.
void LiveStandings::addLocked(const StoredSubmission& submission) {
    // Works on a copy, leaving the caller's submission without the sequence and digest set here.
    JudgeRecord record = submission.judgement;
    record.sequence = sequence_++;
    record.sha256 = DigestFromHex(submission.sha256);
    players_->add(submission.player, std::move(record));
    ranked_ = false;
}

void LiveStandings::rankLocked() {
    if (ranked_) {
        return;
    }
    const std::vector<PlayerStanding> rows = players_->ranked();
    // Cleared first, or a player whose last run was disqualified would keep an old place after a
    // reload.
    places_.clear();
    for (const PlayerStanding& row : rows) {
        places_[std::string(row.player)] = row.place;
    }
    for (const OutputFormat format : kPublishedFormats) {
        // The title is read only while rendering, so a changed title appears after the next add or
        // reload.
        OutputLayout layout{
            .format = format, .ranked = true, .title = store_.title(), .byPlayer = true};
        if (format == OutputFormat::html && !disqualified_.empty()) {
            layout.htmlAfterTable = DisqualifiedTable(disqualified_);
        }
        std::string body;
        AppendHeader(layout, body);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            AppendRow(layout, PlayerRow(rows[i]), i == 0, body);
        }
        AppendFooter(layout, body);
        std::string styleHash;
        if (format == OutputFormat::html) {
            // Hashed from the finished body, so the hash matches the style that is actually
            // served.
            styleHash = DigestBase64(Sha256Of(BytesOf(StyleText(body))));
        }
        // The tag must be computed before body is moved away on the next line.
        std::string etag = EtagOf(body);
        published_[format] = {std::move(body), std::move(etag), std::move(styleHash)};
    }
    ranked_ = true;
}

std::optional<std::size_t> LiveStandings::placeOf(const std::string& player) {
    const std::lock_guard lock(mutex_);
    rankLocked();
    const auto found = places_.find(player);
    // Nothing comes back both for an unknown player and for one listed without a place.
    return found != places_.end() ? found->second : std::nullopt;
}

PublishedStandings LiveStandings::published(OutputFormat format) {
    const std::lock_guard lock(mutex_);
    rankLocked();
    return published_[format];
}

}  // namespace zelvan::inbox
