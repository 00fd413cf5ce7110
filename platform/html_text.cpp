/*
 * Escapes text for HTML in a single pass over what Visible returns, so the & of a reference
 * written here is not escaped again: R&D becomes R&amp;D, and its new & is left alone.
 */
#include "platform/html_text.h"

#include "platform/visible_text.h"

namespace zelvan {

void AppendHtmlText(std::string& out, std::string_view text) {
    for (const char c : Visible(text)) {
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

}  // namespace zelvan
