#include "judge/html_format.h"

#include <string_view>

#include "analysis/analysis_texts.h"
#include "judge/page_text.h"

namespace zelvan {
namespace {

void AppendHtmlText(std::string& out, std::string_view text) {
    for (const char c : PageText(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
}

// Light and dark colours each keep body text above 7:1 against their background and the
// quieter rows above 4.5:1. A scoring row is told apart by weight and by the bar, which print
// (backgrounds do not) and read in grey. Long paths break anywhere rather than widen the table;
// what still does not fit scrolls inside its box, not the page. Printed, the header row repeats
// on every page and a row is never cut in two.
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
.standings { overflow-x: auto; }
table { border-collapse: collapse; width: 100%; }
th, td {
  padding: .4rem .6rem; border-bottom: 1px solid var(--rule);
  text-align: left; vertical-align: top;
}
thead th { background: var(--head); white-space: nowrap; }
tbody th { font-weight: inherit; overflow-wrap: anywhere; min-width: 8rem; }
.number { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
tr > :first-child { border-left: .4rem solid transparent; }
tr.scored > * { background: var(--scored); font-weight: 700; }
tr.scored > :first-child { border-left-color: var(--bar); }
tr.unscored { color: var(--quiet); }
tr.unscored .points { font-style: italic; }
@media print {
  @page { size: A4; margin: 12mm; }
  :root {
    color-scheme: light;
    --text: #000000; --page: #ffffff; --quiet: #333333; --rule: #888888;
    --head: #ffffff; --scored: #ffffff; --bar: #000000;
  }
  body { max-width: none; padding: 0; font-size: 10pt; }
  .standings { overflow: visible; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
}
)";

// The Points line's text after its prefix: what the window says about the points.
std::string PointsText(const JudgeRecord& record) {
    if (record.verdict == Verdict::refused) {
        return std::string(VerdictWord(record.verdict));
    }
    return PointsLine(record).substr(texts::kPointsPrefix.size());
}

}  // namespace

void AppendPageHead(const OutputLayout& layout, std::string& out) {
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    // Whatever a name could smuggle past the escaping could still load or run nothing.
    out +=
        "<meta http-equiv=\"Content-Security-Policy\" "
        "content=\"default-src 'none'; style-src 'unsafe-inline'\">\n";
    out += "<title>";
    AppendHtmlText(out, layout.title);
    out += "</title>\n<style>\n";
    out += kStyle;
    out += "</style>\n</head>\n<body>\n<h1>";
    AppendHtmlText(out, layout.title);
    out += "</h1>\n<div class=\"standings\">\n<table>\n<thead>\n<tr>";
    if (layout.ranked) {
        out += "<th scope=\"col\" class=\"number\">Place</th>";
    }
    out +=
        "<th scope=\"col\">Recording</th><th scope=\"col\">Level</th>"
        "<th scope=\"col\" class=\"number\">Time</th><th scope=\"col\">Points</th></tr>\n"
        "</thead>\n<tbody>\n";
}

void AppendPageRow(const OutputLayout& layout, const JudgeRecord& record,
                   std::optional<std::size_t> place, std::string& out) {
    out += record.verdict == Verdict::scored ? "<tr class=\"scored\">" : "<tr class=\"unscored\">";
    if (layout.ranked) {
        out += "<td class=\"number\">";
        if (place) {
            out += std::to_string(*place);
        }
        out += "</td>";
    }
    // The path names the row, for a screen reader too.
    out += "<th scope=\"row\">";
    AppendHtmlText(out, record.path);
    out += "</th><td>";
    AppendHtmlText(out, record.level);
    out += "</td><td class=\"number\">";
    AppendHtmlText(out, ResultWithoutPadding(record));
    out += "</td><td class=\"points\">";
    AppendHtmlText(out, PointsText(record));
    out += "</td></tr>\n";
}

void AppendPageEnd(std::string& out) {
    out += "</tbody>\n</table>\n</div>\n</body>\n</html>\n";
}

}  // namespace zelvan
