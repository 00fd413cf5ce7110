#pragma once

#include <string>
#include <string_view>

namespace zelvan {

// The command's UTF-8 output as UTF-16, for a console window, which shows characters whatever its
// code page when it is handed UTF-16. The output comes in pieces, and a piece may end inside a
// character: its first bytes wait for the next piece, so no character is cut in two.
class ConsoleText {
  public:
    // The UTF-16 of `piece` after the bytes that waited, up to an unfinished last character.
    // Ill-formed UTF-8 becomes U+FFFD, as if the pieces had come in one.
    std::u16string take(std::string_view piece);

  private:
    std::string waiting_;
};

}  // namespace zelvan
