/*
 * Builds the frame of the inbox's pages and turns plain text into HTML for them. Page passes its
 * title through Html, and HiddenField its name and value, but Page's body goes in as it stands, so
 * whoever builds a body must have escaped its text already. The stylesheet and the page builders
 * are tied together by class names alone: renaming one here without the other loses the style
 * without an error.
 */
#include "inbox/pages/html_text.h"

#include "platform/html_text.h"

namespace zelvan::inbox {

std::string Html(std::string_view text) {
    std::string out;
    AppendHtmlText(out, text);
    return out;
}

std::string Page(std::string_view title, std::string_view body, bool wide) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    page += Html(title);
    page += "</title>\n<link rel=\"stylesheet\" href=\"/style.css\">\n</head>\n<body>\n";
    // The class raises the greatest width from 40rem to 72rem in StyleSheet.
    page += wide ? "<main class=\"wide\">\n" : "<main>\n";
    page += body;
    page += "</main>\n</body>\n</html>\n";
    return page;
}

std::string HiddenField(std::string_view name, std::string_view value) {
    // Both values stand between double quotes, so a quote inside them has to leave Html escaped,
    // or it would end the attribute early.
    return "<input type=\"hidden\" name=\"" + Html(name) + "\" value=\"" + Html(value) + "\">\n";
}

// The view points at a string literal, which lives as long as the program. On screens up to 40rem
// wide, a table of class "list" is laid out as blocks: its head is clipped rather than removed,
// which keeps it for screen readers, and each cell is preceded by its data-label, so a cell
// without that attribute would show a bare colon.
std::string_view StyleSheet() {
    return R"css(:root { color-scheme: light dark; }
body { font-family: system-ui, sans-serif; margin: 0; padding: 1rem; line-height: 1.5; }
main { max-width: 40rem; margin: 0 auto; }
main.wide { max-width: 72rem; }
nav { display: flex; flex-wrap: wrap; gap: 0.5rem 1.5rem; align-items: center; }
nav form, .inline { display: inline; }
nav button, .inline button { margin-top: 0; }
h1 { font-size: 1.5rem; overflow-wrap: anywhere; }
label { display: block; margin-top: 1rem; font-weight: 600; }
input { font: inherit; max-width: 100%; }
button { font: inherit; margin-top: 1rem; padding: 0.4rem 1.2rem; }
.lines { font-family: ui-monospace, monospace; white-space: pre-wrap; overflow-wrap: anywhere;
         padding: 0.75rem; border: 1px solid currentColor; border-radius: 0.25rem; }
.verdict { font-weight: 700; }
.error { border-left: 0.3rem solid #b00020; padding-left: 0.75rem; }
dl { display: grid; grid-template-columns: max-content 1fr; gap: 0.25rem 1rem; }
dt { font-weight: 600; }
dd { margin: 0; overflow-wrap: anywhere; font-family: ui-monospace, monospace; }
.state { font-weight: 600; }
.disqualified { font-weight: 700; }
fieldset { margin-top: 1rem; border: 1px solid currentColor; border-radius: 0.25rem; }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; vertical-align: top; padding: 0.3rem 0.5rem;
         border-bottom: 1px solid currentColor; }
.sha { font-family: ui-monospace, monospace; overflow-wrap: anywhere; word-break: break-all; }
@media (max-width: 40rem) {
  .list thead { position: absolute; width: 1px; height: 1px; overflow: hidden;
                clip-path: inset(50%); }
  .list, .list tbody, .list tr, .list td { display: block; }
  .list tr { border-bottom: 1px solid currentColor; padding: 0.5rem 0; }
  .list td { border: 0; padding: 0.1rem 0; }
  .list td::before { content: attr(data-label) ": "; font-weight: 600; }
}
)css";
}

}  // namespace zelvan::inbox
