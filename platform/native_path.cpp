#include "platform/native_path.h"

#include <algorithm>
#include <cstddef>

#include "platform/lossless_utf8.h"
#include "platform/unicode.h"

namespace zelvan {

std::string PathBytes(NativePathView path) {
#ifdef _WIN32
    return LosslessUtf8(std::u16string(path.begin(), path.end()));
#else
    return std::string(path);
#endif
}

NativePath PathFromBytes(std::string_view bytes) {
#ifdef _WIN32
    const std::u16string text = FromLosslessUtf8(bytes);
    return NativePath(text.begin(), text.end());
#else
    return NativePath(bytes);
#endif
}

std::optional<std::u16string> PathText(NativePathView path, const CodePage& codePage) {
    if (!HasPathText(path, codePage)) {
        return std::nullopt;
    }
#ifdef _WIN32
    return std::u16string(path.begin(), path.end());
#else
    return codePage.widen(path);
#endif
}

bool HasPathText(NativePathView path, [[maybe_unused]] const CodePage& codePage) {
#ifdef _WIN32
    const std::u16string text(path.begin(), path.end());
    for (std::size_t i = 0; i < text.size();) {
        const unicode::Utf16Character c = unicode::DecodeUtf16At(text, i);
        if (c.lone) {
            return false;
        }
        i += c.units;
    }
    return true;
#else
    return codePage.roundTrips(path);
#endif
}

// On Windows the order of UTF-8 bytes is the order of code points, which UTF-16 code units do
// not keep: a surrogate pair (U+10000 and up) sorts below U+E000..U+FFFF. Moving the surrogates
// above the rest restores it.
bool InByteOrder(NativePathView a, NativePathView b) {
#ifdef _WIN32
    const auto key = [](wchar_t unit) -> unsigned {
        const unsigned value = static_cast<unsigned>(unit);
        if (value >= 0xE000) {
            return value - 0x800;
        }
        return value >= 0xD800 ? value + 0x2000 : value;
    };
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [&](wchar_t left, wchar_t right) { return key(left) < key(right); });
#else
    return a < b;
#endif
}

}  // namespace zelvan
