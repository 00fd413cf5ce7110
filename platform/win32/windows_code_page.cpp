/*
 * Converts text between UTF-16 and one code page, piece by piece, into a single growing string.
 * The two methods choose where to cut, and the helpers measure a piece, enlarge the output and
 * convert straight into its new tail. A piece that fails to convert adds nothing, and the loop
 * goes on with the next.
 */
#include "platform/win32/windows_code_page.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>

namespace zelvan {
namespace {

// The pointer casts between char16_t and wchar_t below rely on this.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

// The system's conversions count in int. Longer texts go through in pieces of this size; a
// narrowed piece never ends between the two halves of a surrogate pair, while a multi-byte
// character that straddles a widened piece's end comes out as replacement characters.
constexpr std::size_t kPiece = std::size_t{1} << 30;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

void AppendNarrowed(std::string& out, UINT codePage, std::u16string_view piece) {
    const auto* source = reinterpret_cast<const wchar_t*>(piece.data());
    // Fits an int, since callers pass at most kPiece units.
    const int length = static_cast<int>(piece.size());
    const int needed =
        ::WideCharToMultiByte(codePage, 0, source, length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) {
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(needed));
    const int written = ::WideCharToMultiByte(codePage, 0, source, length, out.data() + start,
                                              needed, nullptr, nullptr);
    // Trims to what was really written; if the second call fails, this restores the earlier
    // length.
    out.resize(start + static_cast<std::size_t>(std::max(written, 0)));
}

void AppendWidened(std::u16string& out, UINT codePage, std::string_view piece) {
    const int length = static_cast<int>(piece.size());
    const int needed = ::MultiByteToWideChar(codePage, 0, piece.data(), length, nullptr, 0);
    if (needed <= 0) {
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(needed));
    // Taken only after the resize, which may move the storage.
    auto* target = reinterpret_cast<wchar_t*>(out.data() + start);
    const int written = ::MultiByteToWideChar(codePage, 0, piece.data(), length, target, needed);
    out.resize(start + static_cast<std::size_t>(std::max(written, 0)));
}

}  // namespace

std::string WindowsCodePage::narrow(std::u16string_view text) const {
    std::string out;
    while (!text.empty()) {
        std::size_t take = std::min(text.size(), kPiece);
        // A pair lying across the cut moves whole into the next piece, so this one has kPiece - 1
        // units. At the end of the text nothing follows, so a lone high surrogate stays; stepping
        // back from a single unit would leave `take` at 0 and the loop without progress.
        if (take < text.size() && IsHighSurrogate(text[take - 1])) {
            --take;
        }
        AppendNarrowed(out, codePage_, text.substr(0, take));
        text.remove_prefix(take);
    }
    return out;
}

std::u16string WindowsCodePage::widen(std::string_view text) const {
    std::u16string out;
    while (!text.empty()) {
        const std::size_t take = std::min(text.size(), kPiece);
        AppendWidened(out, codePage_, text.substr(0, take));
        text.remove_prefix(take);
    }
    return out;
}

}  // namespace zelvan
