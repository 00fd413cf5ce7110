#include "platform/read_only_file.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>

#include "platform/system_path.h"
#include "platform/win32/file_checks.h"
#include "platform/win32/handles.h"

namespace zelvan {
namespace {

static_assert(std::is_same_v<HANDLE, void*>, "the header keeps the handle as void*");

// Very large single reads fail on some network file systems; the loop makes up the rest.
constexpr std::size_t kLargestRead = std::size_t{1} << 24;

// Other programs may go on writing, renaming or deleting the file while it is read.
win32::UniqueHandle OpenForReading(const std::wstring& path) {
    return win32::OwnHandle(::CreateFileW(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

ReadOnlyFile::Opening ReadOnlyFile::openSayingWhy(std::u16string_view text) {
    const std::optional<SystemPath> path = ToSystemPath(text);
    if (!path || path->empty()) {
        return {nullptr, true, "the name names no file"};
    }
    if (win32::ReachesDevice(*path)) {
        return {nullptr, false, "not a regular file"};
    }
    // Look before opening: opening some devices has effects of its own.
    const DWORD attributes = ::GetFileAttributesW(path->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return {nullptr, true, std::system_category().message(static_cast<int>(::GetLastError()))};
    }
    if (win32::IsFolderOrDevice(attributes)) {
        return {nullptr, false, "not a regular file"};
    }
    win32::UniqueHandle handle = OpenForReading(*path);
    if (!handle) {
        return {nullptr, true, std::system_category().message(static_cast<int>(::GetLastError()))};
    }
    // The entry may have been swapped, or a link may lead elsewhere than its attributes said.
    LARGE_INTEGER size{};
    const std::optional<FileIdentity> identity = win32::RegularFileIdentity(handle.get());
    if (!identity || ::GetFileSizeEx(handle.get(), &size) == 0 || size.QuadPart < 0) {
        return {nullptr, false, "not a regular file"};
    }
    return {
        adopt(handle.release(), static_cast<std::uint64_t>(size.QuadPart), *identity), true, {}};
}

void ReadOnlyFile::close(Handle handle) {
    ::CloseHandle(handle);
}

std::size_t ReadOnlyFile::read(std::span<std::byte> dst) {
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(dst.size(), remaining()));
    std::size_t total = 0;
    while (total < wanted) {
        const auto want = static_cast<DWORD>(std::min(wanted - total, kLargestRead));
        // Each read says where it reads, so that skips need not move the system's pointer.
        const std::uint64_t at = position_ + total;
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD got = 0;
        if (::ReadFile(handle_, dst.data() + total, want, &got, &where) == 0 || got == 0) {
            break;  // end of file, or an error, which ends the data like the end of the file
        }
        total += got;
    }
    position_ += total;
    return total;
}

std::uint64_t ReadOnlyFile::skip(std::uint64_t n) {
    // The file may have been cut short since it was opened; a skip must not step over bytes
    // that are no longer there.
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(handle_, &size) == 0 || size.QuadPart < 0) {
        return 0;
    }
    const std::uint64_t end = std::min(sizeAtOpening_, static_cast<std::uint64_t>(size.QuadPart));
    const std::uint64_t available = end > position_ ? end - position_ : 0;
    const std::uint64_t skipped = std::min(n, available);
    position_ += skipped;
    return skipped;
}

// Holes are not looked for here: the data reads as it is stored, zeros included.
std::uint64_t ReadOnlyFile::zerosAhead() {
    return 0;
}

}  // namespace zelvan
