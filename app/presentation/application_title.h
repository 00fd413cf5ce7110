#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zelvan {

// The system's lower-case mapping of a text, which each toolkit supplies.
using LowerCase = std::function<std::u16string(std::u16string_view text)>;

// The application's title, the exception box's caption: the executable's file name without
// its folder and without everything from its first full stop on, every character after the
// first in lower case. Folders end at "/", and on Windows also at "\".
std::u16string ApplicationTitle(std::u16string_view executablePath, const LowerCase& lowerCase);

}  // namespace zelvan
