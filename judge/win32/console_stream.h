#pragma once

#include <windows.h>

#include <memory>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "judge/console_text.h"

namespace zelvan::win32 {

// Writes the command's UTF-8 to a console window as UTF-16: the console then shows the
// characters whatever its code page, and its code page is left as it was. Unbuffered: each
// piece goes out as it comes, the caller gathers large output itself.
class ConsoleBuffer final : public std::streambuf {
  public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}

  protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int_type overflow(int_type c) override;

  private:
    bool write(std::string_view piece);

    HANDLE console_;
    ConsoleText text_;
};

// A standard output handle as a stream: the console itself when the handle is one, else
// `bytes`, whose bytes reach the file or pipe unchanged (the C runtime in binary mode).
class StandardStream {
  public:
    StandardStream(DWORD handleId, std::ostream& bytes);

    std::ostream& stream() { return console_ ? *console_ : bytes_; }
    bool isConsole() const { return console_ != nullptr; }

  private:
    std::ostream& bytes_;
    std::unique_ptr<ConsoleBuffer> buffer_;
    std::unique_ptr<std::ostream> console_;
};

}  // namespace zelvan::win32
