/*
 * Cuts a path behind its last separator, has GetFullPathNameW resolve the front part, then joins
 * the name back on and adds the extended prefix. Paths that already carry a system prefix leave
 * early. A failed resolution travels up to the caller as an empty optional.
 */
#include "platform/win32/spelt_path.h"

#include <windows.h>

#include <string_view>

namespace zelvan::win32 {
namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool IsAsciiLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

std::optional<std::wstring> FullPath(const std::wstring& path) {
    // With no buffer the call returns the size including the terminating null, with one the length
    // without it: 5, then 4 for "C:\a". A second result of `needed` or more means the path grew in
    // between.
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return std::nullopt;
    }
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
        return std::nullopt;
    }
    full.resize(length);
    return full;
}

// "\\server\share\..." becomes "\\?\UNC\server\share\...", "C:\..." becomes "\\?\C:\...".
std::wstring Extended(const std::wstring& full) {
    // Tested first, because these prefixes also begin with the two backslashes that mark a server
    // path below.
    if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0) {
        return full;
    }
    if (full.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

}  // namespace

std::optional<std::wstring> SpeltPath(const std::wstring& path) {
    const std::wstring_view text(path);
    const std::wstring_view prefix = text.substr(0, 4);
    if (prefix == L"\\\\?\\" || prefix == L"\\\\.\\" || prefix == L"\\??\\") {
        return path;
    }
    std::size_t nameStart = text.size();
    while (nameStart > 0 && !IsSeparator(text[nameStart - 1])) {
        --nameStart;
    }
    // "C:run.rec" is relative to the drive's own current folder.
    if (nameStart == 0 && text.size() >= 2 && IsAsciiLetter(text[0]) && text[1] == L':') {
        // Gives folder "C:" and name "run.rec"; otherwise the whole text would be appended to the
        // current folder.
        nameStart = 2;
    }
    const std::wstring name(text.substr(nameStart));
    if (name.empty() || name == L"." || name == L"..") {
        const std::optional<std::wstring> full = FullPath(path);
        return full ? std::optional(Extended(*full)) : std::nullopt;
    }
    const std::wstring folder(text.substr(0, nameStart));
    std::optional<std::wstring> full = FullPath(folder.empty() ? std::wstring(L".") : folder);
    if (!full) {
        return std::nullopt;
    }
    // A root such as "C:\" already ends in a separator.
    if (full->empty() || !IsSeparator(full->back())) {
        *full += L'\\';
    }
    return Extended(*full + name);
}

}  // namespace zelvan::win32
