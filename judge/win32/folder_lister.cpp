#include "judge/folder_lister.h"

#include <windows.h>
#include <winternl.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/win32/file_checks.h"
#include "platform/win32/handles.h"
#include "platform/win32/spelt_path.h"

namespace zelvan {
namespace {

// The listing call fills this much at a time.
constexpr std::size_t kListingBufferSize = std::size_t{64} * 1024;

// What the native opening says of a folder opened as a file, and of a file opened as a folder.
constexpr NTSTATUS kFileIsAFolder = static_cast<NTSTATUS>(0xC00000BAL);
constexpr NTSTATUS kNotAFolder = static_cast<NTSTATUS>(0xC0000103L);

std::string Reason(DWORD error) {
    return std::system_category().message(static_cast<int>(error));
}

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME;
}

// Symbolic links and junctions lead elsewhere; other reparse points (compressed, deduplicated
// or cloud files) are the files themselves.
bool IsLink(DWORD attributes, DWORD reparseTag) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           (reparseTag == IO_REPARSE_TAG_SYMLINK || reparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

// What an open handle is: its attributes, and which file.
struct HandleInfo {
    DWORD attributes = 0;
    FileIdentity identity{};
};

std::optional<HandleInfo> Ask(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(handle, &info) == 0) {
        return std::nullopt;
    }
    return HandleInfo{info.dwFileAttributes,
                      {info.dwVolumeSerialNumber,
                       (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow}};
}

// Whether an entry opened as itself (not followed) is a link.
bool OpenedALink(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    return ::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) != 0 &&
           IsLink(tag.FileAttributes, tag.ReparseTag);
}

// How a native opening went: the handle, or the status and the Win32 error it stands for.
struct Native {
    win32::UniqueHandle handle;
    NTSTATUS status = 0;
    DWORD error = ERROR_SUCCESS;
};

// Opens `name` in the folder open at `folder` with the native call, which takes a folder's
// handle: the name is taken exactly as it is spelt (a trailing dot or blank kept, "nul.rec" a
// file, no length limit for the path above it), and a reparse point is followed only when
// `followLinks`.
Native OpenIn(HANDLE folder, NativePathView name, ACCESS_MASK access, ULONG options,
              bool followLinks) {
    UNICODE_STRING text{};
    text.Buffer = const_cast<wchar_t*>(name.data());
    text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    text.MaximumLength = text.Length;
    OBJECT_ATTRIBUTES attributes{};
    // As the Win32 calls open a name: letters in any case.
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK io{};
    HANDLE handle = nullptr;
    const NTSTATUS status = ::NtCreateFile(
        &handle, access | SYNCHRONIZE | FILE_READ_ATTRIBUTES, &attributes, &io, nullptr, 0,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_OPEN,
        options | FILE_SYNCHRONOUS_IO_NONALERT | (followLinks ? 0 : FILE_OPEN_REPARSE_POINT),
        nullptr, 0);
    if (!NT_SUCCESS(status)) {
        return {nullptr, status, ::RtlNtStatusToDosError(status)};
    }
    return {win32::UniqueHandle(handle), status, ERROR_SUCCESS};
}

// Opened without following: a reparse point that is not a link is the file itself, which the
// file system presents only when it is followed. What that reaches is checked by its identity.
Native OpenInAsItself(HANDLE folder, NativePathView name, ACCESS_MASK access, ULONG options,
                      bool followLinks, bool& link) {
    Native opened = OpenIn(folder, name, access, options, followLinks);
    link = false;
    if (followLinks || !opened.handle) {
        return opened;
    }
    const std::optional<HandleInfo> info = Ask(opened.handle.get());
    if (info && (info->attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        link = OpenedALink(opened.handle.get());
        if (!link) {
            return OpenIn(folder, name, access, options, true);
        }
    }
    return opened;
}

FolderOpening OpenedFolder(win32::UniqueHandle handle) {
    const std::optional<HandleInfo> info = Ask(handle.get());
    if (!info) {
        return {Outcome::failed, {}, {}, Reason(::GetLastError())};
    }
    if ((info->attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return {Outcome::otherKind, {}, {}, Reason(ERROR_DIRECTORY)};
    }
    return {Outcome::done, FolderHandle(handle.release()), info->identity, {}};
}

}  // namespace

void FolderHandle::reset() {
    if (handle_ != kNone) {
        ::CloseHandle(handle_);
        handle_ = kNone;
    }
}

struct FolderLister::State {
    // 8-byte units: the records are aligned for their 64-bit fields.
    std::vector<std::uint64_t> listing = std::vector<std::uint64_t>(kListingBufferSize / 8);
};

FolderLister::FolderLister() : state_(std::make_unique<State>()) {}

FolderLister::~FolderLister() = default;

FolderOpening FolderLister::openNamed(const NativePath& path) {
    // The user's own spelling, as ExaminePath took it.
    const std::optional<std::wstring> spelt = win32::SpeltPath(path);
    if (!spelt) {
        return {Outcome::failed, {}, {}, Reason(::GetLastError())};
    }
    win32::UniqueHandle folder = win32::OwnHandle(
        ::CreateFileW(spelt->c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder) {
        const DWORD error = ::GetLastError();
        return {IsMissing(error) ? Outcome::gone : Outcome::failed, {}, {}, Reason(error)};
    }
    return OpenedFolder(std::move(folder));
}

FolderOpening FolderLister::openFolder(const FolderHandle& parent, NativePathView name,
                                       bool followLinks) {
    bool link = false;
    Native opened = OpenInAsItself(parent.get(), name, FILE_LIST_DIRECTORY | FILE_TRAVERSE,
                                   FILE_DIRECTORY_FILE, followLinks, link);
    if (!opened.handle) {
        if (opened.status == kNotAFolder) {
            return {Outcome::otherKind, {}, {}, Reason(opened.error)};
        }
        return {IsMissing(opened.error) ? Outcome::gone : Outcome::failed,
                {},
                {},
                Reason(opened.error)};
    }
    if (link) {
        return {Outcome::link, {}, {}, {}};
    }
    return OpenedFolder(std::move(opened.handle));
}

// A relative opening cannot name the folder above: the way down from the root is the only one.
FolderOpening FolderLister::openParent(const FolderHandle&) {
    return {Outcome::failed, {}, {}, Reason(ERROR_NOT_SUPPORTED)};
}

std::string FolderLister::list(const FolderHandle& folder, const FileIdentity& identity,
                               const std::function<void(const ListedEntry&)>& entry) {
    std::vector<std::uint64_t>& listing = state_->listing;
    const auto size = static_cast<DWORD>(listing.size() * sizeof(listing[0]));
    for (;;) {
        if (::GetFileInformationByHandleEx(folder.get(), FileIdBothDirectoryInfo, listing.data(),
                                           size) == 0) {
            const DWORD error = ::GetLastError();
            return error == ERROR_NO_MORE_FILES ? std::string() : Reason(error);
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(listing.data());
        for (std::size_t offset = 0;;) {
            FILE_ID_BOTH_DIR_INFO info;
            std::memcpy(&info, bytes + offset, offsetof(FILE_ID_BOTH_DIR_INFO, FileName));
            std::wstring name(info.FileNameLength / sizeof(wchar_t), L'\0');
            std::memcpy(name.data(), bytes + offset + offsetof(FILE_ID_BOTH_DIR_INFO, FileName),
                        name.size() * sizeof(wchar_t));
            if (name != L"." && name != L"..") {
                ListedEntry listed{name, EntryKind::file, std::nullopt};
                // With a reparse point, the field of extended attributes holds its tag.
                if (IsLink(info.FileAttributes, info.EaSize)) {
                    listed.kind = EntryKind::link;
                } else if ((info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                    listed.kind = EntryKind::folder;
                } else if ((info.FileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) {
                    listed.kind = EntryKind::other;
                } else if (info.FileId.QuadPart != 0) {
                    // A file system that numbers no files gives 0.
                    listed.identity = FileIdentity{
                        identity.device, static_cast<std::uint64_t>(info.FileId.QuadPart)};
                }
                entry(listed);
            }
            if (info.NextEntryOffset == 0) {
                break;
            }
            offset += info.NextEntryOffset;
        }
    }
}

EntryLook FolderLister::look(const FolderHandle& folder, NativePathView name, bool followLinks) {
    bool link = false;
    const Native opened = OpenInAsItself(folder.get(), name, 0, 0, followLinks, link);
    if (!opened.handle) {
        return {IsMissing(opened.error) ? Outcome::gone : Outcome::failed,
                EntryKind::unknown,
                {},
                Reason(opened.error)};
    }
    const std::optional<HandleInfo> info = Ask(opened.handle.get());
    if (!info) {
        return {Outcome::failed, EntryKind::unknown, {}, Reason(::GetLastError())};
    }
    EntryKind kind = EntryKind::file;
    if (link) {
        kind = EntryKind::link;
    } else if ((info->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        kind = EntryKind::folder;
    } else if (!win32::IsRegularFile(opened.handle.get())) {
        kind = EntryKind::other;
    }
    return {Outcome::done, kind, info->identity, {}};
}

FileOpening FolderLister::openFile(const FolderHandle& folder, NativePathView name,
                                   bool followLinks) {
    bool link = false;
    Native opened = OpenInAsItself(folder.get(), name, GENERIC_READ, FILE_NON_DIRECTORY_FILE,
                                   followLinks, link);
    if (!opened.handle) {
        if (opened.status == kFileIsAFolder) {
            return {Outcome::otherKind, nullptr, {}};
        }
        return {IsMissing(opened.error) ? Outcome::gone : Outcome::failed, nullptr,
                Reason(opened.error)};
    }
    if (link) {
        return {Outcome::link, nullptr, {}};
    }
    const std::optional<FileIdentity> identity = win32::RegularFileIdentity(opened.handle.get());
    LARGE_INTEGER size{};
    if (!identity || ::GetFileSizeEx(opened.handle.get(), &size) == 0 || size.QuadPart < 0) {
        return {Outcome::otherKind, nullptr, {}};
    }
    return {Outcome::done,
            ReadOnlyFile::adopt(opened.handle.release(), static_cast<std::uint64_t>(size.QuadPart),
                                *identity),
            {}};
}

// Handles are no scarce resource here: deep trees keep every folder on their way open.
HandleBudget FolderLister::budget() {
    return {4096, 1024};
}

PathStatus ExaminePath(const NativePath& named) {
    // No name is empty or holds a zero character.
    if (named.empty() || named.find(L'\0') != NativePath::npos) {
        return {PathKind::missing, {}, {}};
    }
    // As the analysis will open it: "b.rec." is not "b.rec", nor "nul.rec" a device.
    const std::optional<std::wstring> spelt = win32::SpeltPath(named);
    if (!spelt) {
        return {PathKind::unknown, {}, Reason(::GetLastError())};
    }
    const std::wstring& path = *spelt;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (IsMissing(error)) {
            return {PathKind::missing, {}, {}};
        }
        return {PathKind::unknown, {}, Reason(error)};
    }
    PathStatus status{PathKind::other, {}, {}};
    // A device is not opened, not even to ask about it: that can have effects of its own.
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0 || win32::ReachesDevice(path)) {
        return status;
    }
    // Opened to ask, links followed, without asking for its data: no sharing conflict and no
    // effect on a file.
    const win32::UniqueHandle entry = win32::OwnHandle(
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const std::optional<HandleInfo> info = entry ? Ask(entry.get()) : std::nullopt;
    if (!info) {
        // There, but not to be asked which file it is: its opening will say why it cannot be
        // read.
        status.kind =
            (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::folder : PathKind::file;
        return status;
    }
    status.identity = info->identity;
    if ((info->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        status.kind = PathKind::folder;
    } else if (win32::IsRegularFile(entry.get())) {
        status.kind = PathKind::file;
    }
    return status;
}

}  // namespace zelvan
