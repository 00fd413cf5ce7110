#include "judge/win32/console_stream.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace zelvan::win32 {
namespace {

// Large console writes have failed on some systems; smaller ones cost nothing visible.
constexpr std::size_t kLargestWrite = 8192;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

std::streamsize ConsoleBuffer::xsputn(const char* bytes, std::streamsize count) {
    if (count <= 0) {
        return 0;
    }
    return write(std::string_view(bytes, static_cast<std::size_t>(count))) ? count : 0;
}

ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return traits_type::not_eof(c);
    }
    const char byte = traits_type::to_char_type(c);
    return write(std::string_view(&byte, 1)) ? c : traits_type::eof();
}

bool ConsoleBuffer::write(std::string_view piece) {
    const std::u16string converted = text_.take(piece);
    std::u16string_view text = converted;
    while (!text.empty()) {
        std::size_t take = std::min(text.size(), kLargestWrite);
        // A pair split over two writes would show as two unknown characters.
        if (take < text.size() && IsHighSurrogate(text[take - 1])) {
            --take;
        }
        DWORD written = 0;
        if (::WriteConsoleW(console_, text.data(), static_cast<DWORD>(take), &written, nullptr) ==
                0 ||
            written == 0) {
            return false;
        }
        text.remove_prefix(std::min<std::size_t>(written, take));
    }
    return true;
}

StandardStream::StandardStream(DWORD handleId, std::ostream& bytes) : bytes_(bytes) {
    const HANDLE handle = ::GetStdHandle(handleId);
    DWORD mode = 0;
    // Only a console answers for its mode; a file, a pipe or the NUL device does not.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        ::GetConsoleMode(handle, &mode) == 0) {
        return;
    }
    buffer_ = std::make_unique<ConsoleBuffer>(handle);
    console_ = std::make_unique<std::ostream>(buffer_.get());
}

}  // namespace zelvan::win32
