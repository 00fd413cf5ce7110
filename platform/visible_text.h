#pragma once

#include <string>
#include <string_view>

namespace zelvan {

// Names and paths come from outside (a recording's header, a folder's listing), so whatever is
// written where a person reads it (a terminal, a spreadsheet cell, a page) must not be able to
// move the cursor, start a new line, send an escape sequence or pass for another name. Every byte
// of a control character (C0, DEL, and the C1 range U+0080..U+009F, whose UTF-8 form is C2 80..C2
// 9F), of an invisible character that reorders or joins the text around it (U+061C,
// U+200B..U+200F, U+202A..U+202E, U+2060..U+2064, U+2066..U+2069, U+FEFF; "run\u202Ecer.exe"
// would read as "runexe.rec") and every byte that is not part of well-formed UTF-8 is written as
// \xHH, with two upper-case hex digits. All other text passes unchanged, so ordinary names read
// as they are.
enum class Escaping {
    // Only the escapes: a name that itself holds "\x1B" reads like one holding ESC.
    visible,
    // The backslash is also written as \\, so that reading \\ as \ and \xHH as the byte gives
    // back the original bytes exactly.
    reversible,
};

void AppendVisible(std::string& out, std::string_view text, Escaping escaping = Escaping::visible);
std::string Visible(std::string_view text, Escaping escaping = Escaping::visible);

}  // namespace zelvan
