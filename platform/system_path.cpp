/*
 * Checks and converts a path in one pass, a character at a time, so that a zero character or lone
 * surrogate anywhere yields no path at all.
 */
#include "platform/system_path.h"

#include "platform/unicode.h"

#ifdef _WIN32
#include "platform/win32/spelt_path.h"
#endif

namespace zelvan {

std::optional<SystemPath> ToSystemPath(std::u16string_view path) {
    SystemPath out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size();) {
        const unicode::Utf16Character c = unicode::DecodeUtf16At(path, i);
        if (c.value == 0 || c.lone) {
            return std::nullopt;
        }
#ifdef _WIN32
        for (std::size_t unit = i; unit < i + c.units; ++unit) {
            out += static_cast<wchar_t>(path[unit]);
        }
#else
        unicode::AppendUtf8(out, c.value);
#endif
        i += c.units;
    }
#ifdef _WIN32
    // An empty text stays empty rather than being made into a full path.
    if (!out.empty()) {
        return win32::SpeltPath(out);
    }
#endif
    return out;
}

}  // namespace zelvan
