/*
 * Tells regular files from folders and devices in two stages: by the path's full form, which needs
 * no open file, and by an open handle. A path whose full form cannot be had counts as a device,
 * and a handle that yields no information as no regular file, so doubt ends in refusal.
 */
#include "platform/win32/file_checks.h"

#include <cstdint>
#include <string_view>

namespace zelvan::win32 {
namespace {

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool IsAsciiLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// "\\?\C:\..." and "\\?\UNC\server\share\..." are files spelled without normalisation; every
// other long-prefixed name is a device or a volume.
bool IsLongFilePath(std::wstring_view rest) {
    const bool drive =
        rest.size() >= 3 && IsAsciiLetter(rest[0]) && rest[1] == L':' && rest[2] == L'\\';
    const bool unc = rest.size() >= 4 && (rest[0] == L'U' || rest[0] == L'u') &&
                     (rest[1] == L'N' || rest[1] == L'n') && (rest[2] == L'C' || rest[2] == L'c') &&
                     rest[3] == L'\\';
    return drive || unc;
}

}  // namespace

bool ReachesDevice(const std::wstring& path) {
    // The native namespace is taken as given by the system, past any normalisation.
    if (StartsWith(path, L"\\??\\")) {
        return true;
    }
    // Without a buffer the call returns the size needed, counting the final zero; the second call
    // returns the length without it. A length of `needed` or more means the full path has outgrown
    // the buffer in between.
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return true;
    }
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
        return true;
    }
    full.resize(length);
    if (StartsWith(full, L"\\\\.\\")) {
        return true;
    }
    if (StartsWith(full, L"\\\\?\\")) {
        return !IsLongFilePath(std::wstring_view(full).substr(4));
    }
    return false;
}

bool IsFolderOrDevice(DWORD attributes) {
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0;
}

bool IsRegularFile(HANDLE handle) {
    return RegularFileIdentity(handle).has_value();
}

std::optional<FileIdentity> RegularFileIdentity(HANDLE handle) {
    // Pipes and consoles are turned away here, before being asked for file information.
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(handle, &info) == 0 ||
        IsFolderOrDevice(info.dwFileAttributes)) {
        return std::nullopt;
    }
    // The high half is widened before the shift, since a 32-bit value cannot be shifted by 32.
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

}  // namespace zelvan::win32
