#pragma once

#include <string>
#include <string_view>

namespace zelvan {

// Names and paths come from outside (a recording's header, a folder's listing), so whatever is
// written where a person reads it (a terminal, a spreadsheet cell, a page) must not be able to
// move the cursor, start a new line, send an escape sequence or pass for another name. Every
// byte of these is written as \xHH, with two upper-case hex digits:
//   - a control character: C0, DEL, and the C1 range U+0080..U+009F (whose UTF-8 form is C2 80..
//     C2 9F), and the line and paragraph separators U+2028 and U+2029;
//   - a character that Unicode marks Default_Ignorable_Code_Point, which shows nothing yet makes
//     a different name: the soft hyphen U+00AD, the zero-width characters and the marks that
//     reorder or join text (U+200B..U+200F, U+202A..U+202E, U+2060..U+206F; "run\u202Ecer.exe"
//     would read as "runexe.rec"), U+FEFF, the variation selectors, the tag characters
//     U+E0000..U+E007F and the rest of Unicode's list;
//   - every byte that is not part of well-formed UTF-8.
// So that no name reads as another, a backslash that would start what reads as an escape (one
// followed by "x" and two hex digits) is itself written as \x5C: "lit\x0A.rec" is shown as
// "lit\x5Cx0A.rec", never as a name holding a line feed. Every other backslash, such as a
// Windows path's, and all other text pass unchanged, so ordinary names read as they are.
enum class Escaping {
    // As above: \xHH is always an escape, and no other sequence is one.
    visible,
    // Every backslash is also written as \\, so that reading \\ as \ and \xHH as the byte gives
    // back the original bytes exactly, by the simplest reading.
    reversible,
};

// `alsoEscaped`: ASCII characters that the caller's format would act on, written as escapes
// too (markdown's "@", around which renderers make links whatever escapes it).
void AppendVisible(std::string& out, std::string_view text, Escaping escaping = Escaping::visible,
                   std::string_view alsoEscaped = {});
std::string Visible(std::string_view text, Escaping escaping = Escaping::visible,
                    std::string_view alsoEscaped = {});

}  // namespace zelvan
