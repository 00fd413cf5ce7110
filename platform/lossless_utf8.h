#pragma once

#include <string>
#include <string_view>

namespace zelvan {

// Windows names are sequences of UTF-16 code units, and nothing stops one from holding a lone
// surrogate. Such a name still has to reach the output and its messages, and an argument has to
// come back as the very name it was: so it travels as UTF-8 in which a lone surrogate takes the
// three bytes its code point would take. Every other name is plain UTF-8. The surrogate's bytes
// are not valid UTF-8, so the output escapes them like any stray byte.
std::string LosslessUtf8(std::u16string_view text);

// The inverse of LosslessUtf8. Bytes that it cannot have written (ill-formed UTF-8 other than a
// lone surrogate's three bytes) become U+FFFD.
std::u16string FromLosslessUtf8(std::string_view text);

}  // namespace zelvan
