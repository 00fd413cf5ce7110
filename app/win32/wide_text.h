#pragma once

#include <string>
#include <string_view>

namespace zelvan::win32 {

// The system's wide characters are the same UTF-16 code units as the presentation's texts.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

inline std::wstring ToWide(std::u16string_view text) {
    return {text.begin(), text.end()};
}

inline std::u16string ToUtf16(std::wstring_view text) {
    return {text.begin(), text.end()};
}

}  // namespace zelvan::win32
