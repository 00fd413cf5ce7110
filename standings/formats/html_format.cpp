#include "standings/formats/html_format.h"

#include <string_view>

#include "analysis/analysis_lines.h"
#include "platform/html_text.h"

namespace zelvan {
namespace {

// Light and dark colours each keep every text at 7:1 or more against its background, the
// quieter rows too, and the bar at 4.5:1 or more. A scoring row is told apart by weight and by
// the bar, which print (backgrounds do not) and read in grey. A name or a path breaks anywhere
// rather than widen its column (break-word would not let the cell shrink), so that every column
// stays on a desktop, a phone and an A4 sheet whatever the names; a level name, short by its
// field, only where it has to. What still does not fit scrolls inside its box, not the page. On a
// phone's width each row stands as a block under its name, in the window's three lines. Printed,
// the header row repeats on every page and a row is never cut in two.
constexpr std::string_view kStyle = R"(:root {
  color-scheme: light dark;
  --text: #1a1a1a; --page: #ffffff; --quiet: #4a4a4a; --rule: #c4c4c4;
  --head: #eceff1; --scored: #e3f2e6; --bar: #1e7b34;
}
@media (prefers-color-scheme: dark) {
  :root {
    --text: #eceff1; --page: #16181a; --quiet: #b4b9be; --rule: #41474d;
    --head: #262a2e; --scored: #1b3123; --bar: #63d483;
  }
}
body {
  margin: 0 auto; max-width: 72rem; padding: 1rem;
  font: 1rem/1.45 system-ui, sans-serif; color: var(--text); background: var(--page);
}
h1 { margin: 0 0 1rem; font-size: 1.6rem; overflow-wrap: anywhere; }
h2 { margin: 1.5rem 0 .75rem; font-size: 1.25rem; }
.standings { overflow-x: auto; }
.standings:focus-visible { outline: 2px solid var(--bar); outline-offset: 2px; }
table { border-collapse: collapse; width: 100%; }
th, td {
  padding: .4rem .6rem; border-bottom: 1px solid var(--rule);
  text-align: left; vertical-align: top;
}
thead th { background: var(--head); }
tbody th { font-weight: inherit; }
tbody th, .path, .same-as, .sha256 { overflow-wrap: anywhere; }
tbody th, .path { min-width: 12em; }
.players tbody th { min-width: 6em; }
.same-as { min-width: 12em; }
.level { overflow-wrap: break-word; }
.sha256 { font-family: ui-monospace, monospace; font-size: .85em; min-width: 8em; }
.number { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
tr > :first-child { border-left: .4rem solid transparent; }
tr.scored > * { background: var(--scored); font-weight: 700; }
tr.scored > :first-child { border-left-color: var(--bar); }
tr.unscored { color: var(--quiet); }
tr.unscored .points { font-style: italic; }
@media screen and (max-width: 36rem) {
  body { padding: .75rem; }
  table, tbody, tr, th, td { display: block; }
  thead {
    position: absolute; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%);
  }
  tbody tr {
    display: grid; grid-template-columns: auto 1fr; column-gap: .5rem;
    padding: .5rem .6rem; border-bottom: 1px solid var(--rule);
    border-left: .4rem solid transparent;
  }
  tbody tr > *, tr.scored > * { border: 0; padding: 0; background: none; }
  tbody .number { text-align: left; }
  tbody tr > * { grid-column: 2; }
  tbody .place { grid-column: 1; grid-row: 1; }
  tbody .place:not(:empty)::before { content: "#"; }
  tbody .level::before { content: "Level: "; }
  tbody .time::before { content: "Time: "; }
  tbody .points::before { content: "Points: "; }
  tbody .runs::before { content: "Runs: "; }
  tbody .path::before { content: "Best run: "; }
  tbody .sha256::before { content: "SHA-256: "; }
  tbody .same-as::before { content: "Same recording: "; }
  tbody .same-as:empty { display: none; }
  tr.scored { background: var(--scored); border-left-color: var(--bar); }
}
@media print {
  @page { size: A4; margin: 12mm; }
  :root {
    color-scheme: light;
    --text: #000000; --page: #ffffff; --quiet: #333333; --rule: #888888;
    --head: #ffffff; --scored: #ffffff; --bar: #000000;
  }
  body { max-width: none; padding: 0; font-size: 10pt; }
  .standings { overflow: visible; }
  tbody th, .players tbody th, .path, .same-as, .sha256 { min-width: 0; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
}
)";

// The Points line's text after its prefix: what the window says about the points.
std::string PointsText(const JudgeRecord& record) {
    if (record.verdict == Verdict::refused) {
        return std::string(VerdictWord(record.verdict));
    }
    return PointsLineAfterPrefix(record.verdict, record.points);
}

// The columns of the page by player, before the window's texts; then SHA-256 when asked for,
// and by player the same recordings.
void AppendHeaderCells(const OutputLayout& layout, std::string& out) {
    const bool byPlayer = layout.ranked && layout.byPlayer;
    if (layout.ranked) {
        out += "<th scope=\"col\" class=\"number\">Place</th>";
    }
    if (byPlayer) {
        out +=
            "<th scope=\"col\">Player</th><th scope=\"col\" class=\"number\">Runs</th>"
            "<th scope=\"col\">Best run</th>";
    } else {
        out += "<th scope=\"col\">Recording</th>";
    }
    out +=
        "<th scope=\"col\">Level</th><th scope=\"col\" class=\"number\">Time</th>"
        "<th scope=\"col\" class=\"points\">Points</th>";
    if (layout.sha256) {
        out += "<th scope=\"col\">SHA-256</th>";
    }
    if (byPlayer) {
        out += "<th scope=\"col\">Same recording</th>";
    }
}

void AppendCell(std::string& out, std::string_view open, std::string_view text) {
    out += open;
    AppendHtmlText(out, text);
    out += open.starts_with("<th") ? "</th>" : "</td>";
}

}  // namespace

void HtmlFormat::appendHeader(const OutputLayout& layout, std::string& out) const {
    const std::string_view title = PageTitle(layout);
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    // Whatever a name could smuggle past the escaping could still load or run nothing.
    out +=
        "<meta http-equiv=\"Content-Security-Policy\" "
        "content=\"default-src 'none'; style-src 'unsafe-inline'\">\n";
    out += "<title>";
    AppendHtmlText(out, title);
    out += "</title>\n<style>\n";
    out += kStyle;
    out += "</style>\n</head>\n<body>\n<main>\n<h1>";
    AppendHtmlText(out, title);
    // A table wider than the window scrolls inside its frame, which a keyboard reaches only
    // when the frame takes the focus; as a named region it says what it holds.
    out +=
        "</h1>\n<div class=\"standings\" tabindex=\"0\" role=\"region\" "
        "aria-label=\"Standings\">\n";
    out += layout.ranked && layout.byPlayer ? "<table class=\"players\">" : "<table>";
    out += "\n<thead>\n<tr>";
    AppendHeaderCells(layout, out);
    out += "</tr>\n</thead>\n<tbody>\n";
}

void HtmlFormat::appendRow(const OutputLayout& layout, const TableRow& row, bool /*first*/,
                           std::string& out) const {
    const JudgeRecord& record = *row.record;
    const bool byPlayer = layout.ranked && layout.byPlayer && row.player != nullptr;
    out += record.verdict == Verdict::scored ? "<tr class=\"scored\">" : "<tr class=\"unscored\">";
    if (layout.ranked) {
        out += "<td class=\"number place\">";
        if (row.place) {
            out += std::to_string(*row.place);
        }
        out += "</td>";
    }
    // The player, or else the path, names the row, for a screen reader too.
    if (byPlayer) {
        AppendCell(out, "<th scope=\"row\">", row.player->player);
        out += "<td class=\"number runs\">" + std::to_string(row.player->runs) + "</td>";
        AppendCell(out, "<td class=\"path\">", record.path);
    } else {
        AppendCell(out, "<th scope=\"row\">", record.path);
    }
    AppendCell(out, "<td class=\"level\">", record.level);
    AppendCell(out, "<td class=\"number time\">", ResultWithoutPadding(record));
    AppendCell(out, "<td class=\"points\">", PointsText(record));
    if (layout.sha256) {
        AppendCell(out, "<td class=\"sha256\">", record.sha256 ? DigestHex(*record.sha256) : "");
    }
    if (byPlayer) {
        AppendCell(out, "<td class=\"same-as\">", row.player->sameAs);
    }
    out += "</tr>\n";
}

void HtmlFormat::appendFooter(const OutputLayout& layout, std::string& out) const {
    out += "</tbody>\n</table>\n</div>\n";
    out += layout.htmlAfterTable;
    out += "</main>\n</body>\n</html>\n";
}

}  // namespace zelvan
