#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvan::unicode {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct CodePointRange {
    char32_t first;
    char32_t last;
};

// Whether Unicode marks `c` Default_Ignorable_Code_Point: a character that shows nothing (a
// soft hyphen, a joiner, a variation selector, a tag character...), so that a text holding it
// looks like the same text without it. From Unicode's own data, as Debian ships it, at build
// time.
bool IsDefaultIgnorable(char32_t c);

// One character of a UTF-16 text: its code point and how many code units it took. A lone
// surrogate comes back as itself with `lone` true, so each caller decides what it becomes.
struct Utf16Character {
    char32_t value;
    std::size_t units;
    bool lone;
};
Utf16Character DecodeUtf16At(std::u16string_view text, std::size_t index);

// One character of a UTF-8 text. Only the Unicode standard's well-formed byte sequences are
// characters: overlong forms, surrogates and values above U+10FFFF are not. Anything else is
// taken as its maximal ill-formed subpart (the bytes up to where it stops being the start of a
// well-formed sequence, at least one), so that each such subpart counts once and the byte that
// ended it starts the next character.
struct Utf8Character {
    char32_t value;     // kReplacementCharacter when ill-formed
    std::size_t units;  // bytes taken, 1 to 4
    bool wellFormed;
    // Ill-formed only because the text ends: more bytes could still make it a character.
    bool cutShort;
};
Utf8Character DecodeUtf8At(std::string_view text, std::size_t index);

// How many bytes at the end of `text` are a character cut short, which text that follows may
// finish; 0 when the text ends on a whole character or on bytes that nothing can finish.
std::size_t CutShortUtf8Length(std::string_view text);

// True when the whole text is characters, each well-formed as DecodeUtf8At has them.
bool IsWellFormedUtf8(std::string_view text);

void AppendUtf8(std::string& out, char32_t c);
void AppendUtf16(std::u16string& out, char32_t c);

}  // namespace zelvan::unicode
