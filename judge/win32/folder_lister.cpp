#include "judge/folder_walk.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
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

std::string Reason(DWORD error) {
    return std::system_category().message(static_cast<int>(error));
}

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME;
}

// Opens an entry to ask about it, links followed, without asking for its data: no sharing
// conflict and no effect on a file.
win32::UniqueHandle OpenToAsk(const std::wstring& systemPath, DWORD access = 0) {
    return win32::OwnHandle(::CreateFileW(
        systemPath.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

struct EntryInfo {
    DWORD attributes = 0;
    FileIdentity identity{};
};

std::optional<EntryInfo> Ask(const win32::UniqueHandle& handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(handle.get(), &info) == 0) {
        return std::nullopt;
    }
    return EntryInfo{info.dwFileAttributes,
                     {info.dwVolumeSerialNumber,
                      (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow}};
}

// Symbolic links and junctions lead elsewhere; other reparse points (compressed, deduplicated
// or cloud files) are the files themselves.
bool IsLink(DWORD attributes, DWORD reparseTag) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           (reparseTag == IO_REPARSE_TAG_SYMLINK || reparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

// One entry of a folder, examined as far as the walk needs it.
struct Entry {
    enum class Kind { recording, folder, problem };
    std::wstring name;
    Kind kind = Kind::recording;
    FileIdentity identity{};  // of a recording
    std::string reason;       // of a problem

    static Entry Folder(std::wstring name) { return {std::move(name), Kind::folder, {}, {}}; }
    static Entry Recording(std::wstring name, FileIdentity identity) {
        return {std::move(name), Kind::recording, identity, {}};
    }
    static Entry Problem(std::wstring name, std::string reason) {
        return {std::move(name), Kind::problem, {}, std::move(reason)};
    }
};

// Sorted by these keys, the entries come in the order of the whole paths, since a folder's
// paths all continue with a separator.
bool InPathOrder(const Entry& a, const Entry& b) {
    std::wstring left = a.name;
    std::wstring right = b.name;
    if (a.kind == Entry::Kind::folder) {
        left += L'\\';
    }
    if (b.kind == Entry::Kind::folder) {
        right += L'\\';
    }
    return InByteOrder(left, right);
}

struct Frame {
    NativePath path;          // as shown: the root as given, then the names below it
    std::wstring systemPath;  // the extended full path, which any length and depth can take
    std::vector<Entry> entries;
    std::size_t next = 0;
};

class Walk {
  public:
    Walk(const WalkOptions& options, WalkVisitor& visitor)
        : options_(options), visitor_(visitor), listing_(kListingBufferSize / 8) {}

    void run(const NativePath& root) {
        // The user's own spelling, as ExaminePath took it.
        const std::optional<std::wstring> systemPath = win32::SpeltPath(root);
        if (!systemPath) {
            visitor_.problem(root, "cannot read folder: " + Reason(::GetLastError()));
            return;
        }
        // The separator that std::filesystem would put between the root and a name: none after
        // "runs\" or a drive's "C:".
        const std::wstring joined = (std::filesystem::path(root) / L"x").native();
        rootPrefix_ = joined.substr(0, joined.size() - 1);
        push(root, *systemPath);
        while (!stack_.empty()) {
            step();
        }
    }

  private:
    NativePath pathBelow(const Frame& frame, const std::wstring& name) const {
        if (&frame == &stack_.front()) {
            return rootPrefix_ + name;
        }
        return frame.path + L'\\' + name;
    }

    static std::wstring SystemPathBelow(const std::wstring& folder, const std::wstring& name) {
        return folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
    }

    void push(NativePath path, std::wstring systemPath) {
        const win32::UniqueHandle folder = OpenToAsk(systemPath, FILE_LIST_DIRECTORY);
        if (!folder) {
            const DWORD error = ::GetLastError();
            // Gone since it was listed: nothing of the tree is left out.
            if (!stack_.empty() && IsMissing(error)) {
                return;
            }
            visitor_.problem(path, "cannot read folder: " + Reason(error));
            return;
        }
        const std::optional<EntryInfo> info = Ask(folder);
        if (!info) {
            visitor_.problem(path, "cannot read folder: " + Reason(::GetLastError()));
            return;
        }
        if (!visitor_.enterFolder(path, info->identity)) {
            return;
        }
        Frame frame;
        frame.path = std::move(path);
        frame.systemPath = std::move(systemPath);
        const DWORD error = list(folder, frame.systemPath, info->identity.device, frame.entries);
        if (error != ERROR_SUCCESS) {
            // What was listed before the error is still walked.
            visitor_.problem(frame.path, "cannot read folder: " + Reason(error));
        }
        std::sort(frame.entries.begin(), frame.entries.end(), InPathOrder);
        stack_.push_back(std::move(frame));
    }

    void step() {
        Frame& frame = stack_.back();
        if (frame.next == frame.entries.size()) {
            stack_.pop_back();
            return;
        }
        const Entry& entry = frame.entries[frame.next++];
        NativePath path = pathBelow(frame, entry.name);
        switch (entry.kind) {
            case Entry::Kind::recording: {
                // Beyond this length only the extended form reaches a file.
                const bool tooLong = path.size() >= MAX_PATH;
                visitor_.recording(std::move(path), entry.identity, tooLong);
                return;
            }
            case Entry::Kind::problem:
                visitor_.problem(std::move(path), entry.reason);
                return;
            case Entry::Kind::folder:
                break;
        }
        std::wstring systemPath = SystemPathBelow(frame.systemPath, entry.name);
        push(std::move(path), std::move(systemPath));
    }

    // Lists the folder into `entries`, examining each entry as far as its name and attributes
    // leave open. Returns ERROR_SUCCESS, or the error that ended the listing.
    DWORD list(const win32::UniqueHandle& folder, const std::wstring& systemPath,
               std::uint64_t volume, std::vector<Entry>& entries) {
        const auto size = static_cast<DWORD>(listing_.size() * sizeof(listing_[0]));
        for (;;) {
            if (::GetFileInformationByHandleEx(folder.get(), FileIdBothDirectoryInfo,
                                               listing_.data(), size) == 0) {
                const DWORD error = ::GetLastError();
                return error == ERROR_NO_MORE_FILES ? ERROR_SUCCESS : error;
            }
            const auto* bytes = reinterpret_cast<const unsigned char*>(listing_.data());
            for (std::size_t offset = 0;;) {
                FILE_ID_BOTH_DIR_INFO info;
                std::memcpy(&info, bytes + offset, offsetof(FILE_ID_BOTH_DIR_INFO, FileName));
                std::wstring name(info.FileNameLength / sizeof(wchar_t), L'\0');
                std::memcpy(name.data(), bytes + offset + offsetof(FILE_ID_BOTH_DIR_INFO, FileName),
                            name.size() * sizeof(wchar_t));
                if (name != L"." && name != L"..") {
                    examine(systemPath, volume, std::move(name), info, entries);
                }
                if (info.NextEntryOffset == 0) {
                    break;
                }
                offset += info.NextEntryOffset;
            }
        }
    }

    void examine(const std::wstring& folderPath, std::uint64_t volume, std::wstring name,
                 const FILE_ID_BOTH_DIR_INFO& info, std::vector<Entry>& entries) {
        // With a reparse point, the field of extended attributes holds its tag.
        if (IsLink(info.FileAttributes, info.EaSize)) {
            if (options_.followLinks) {
                follow(SystemPathBelow(folderPath, name), std::move(name), entries);
            }
            return;
        }
        if ((info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            entries.push_back(Entry::Folder(std::move(name)));
            return;
        }
        if ((info.FileAttributes & FILE_ATTRIBUTE_DEVICE) != 0 || !HasRecordingMark(name)) {
            return;
        }
        const FileIdentity identity{volume, static_cast<std::uint64_t>(info.FileId.QuadPart)};
        entries.push_back(Entry::Recording(std::move(name), identity));
    }

    // A link, followed: what it leads to counts as itself.
    void follow(const std::wstring& systemPath, std::wstring name, std::vector<Entry>& entries) {
        const win32::UniqueHandle target = OpenToAsk(systemPath);
        std::optional<EntryInfo> info;
        if (target) {
            info = Ask(target);
        }
        if (!info) {
            const DWORD error = ::GetLastError();
            // A link to nothing is no recording.
            if (!IsMissing(error)) {
                entries.push_back(
                    Entry::Problem(std::move(name), "cannot examine: " + Reason(error)));
            }
            return;
        }
        if ((info->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            entries.push_back(Entry::Folder(std::move(name)));
        } else if ((info->attributes & FILE_ATTRIBUTE_DEVICE) == 0 && HasRecordingMark(name)) {
            entries.push_back(Entry::Recording(std::move(name), info->identity));
        }
    }

    const WalkOptions& options_;
    WalkVisitor& visitor_;
    // 8-byte units: the records are aligned for their 64-bit fields.
    std::vector<std::uint64_t> listing_;
    std::vector<Frame> stack_;
    NativePath rootPrefix_;
};

}  // namespace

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
    const win32::UniqueHandle entry = OpenToAsk(path);
    if (const std::optional<EntryInfo> info = entry ? Ask(entry) : std::nullopt) {
        status.identity = info->identity;
        status.kind =
            (info->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::folder : PathKind::other;
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        status.kind = PathKind::folder;
    }
    return status;
}

void WalkFolder(const NativePath& root, const WalkOptions& options, WalkVisitor& visitor) {
    Walk(options, visitor).run(root);
}

}  // namespace zelvan
