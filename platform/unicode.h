#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvan::unicode {

// One character of a UTF-16 text: its code point and how many code units it took. A lone
// surrogate comes back as itself with `lone` true, so each caller decides what it becomes.
struct Utf16Character {
    char32_t value;
    std::size_t units;
    bool lone;
};
Utf16Character DecodeUtf16At(std::u16string_view text, std::size_t index);

void AppendUtf8(std::string& out, char32_t c);

}  // namespace zelvan::unicode
