/*
 * Opens folders, lists them, and examines or opens their entries by name relative to an open
 * folder. A folder that opens passes through Opened, which adds its device and inode; list takes
 * that identity back to find out what file system it is on. list, look and openFile share the
 * answers, kept per device in State, and do not count a regular file on a pseudo file system as a
 * file. A listing can leave an entry's kind unknown, which look settles by asking for its status.
 * ExaminePath stands apart: it takes a whole path and uses no State.
 */
#include "judge/folder_lister.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/posix/descriptor.h"
#include "platform/posix/pseudo_file_system.h"

namespace zelvan {
namespace {

using posix::Descriptor;

// The listing call fills this much at a time.
constexpr std::size_t kListingBufferSize = std::size_t{32} * 1024;

std::string Reason(int error) {
    return std::system_category().message(error);
}

FileIdentity IdentityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

int NoFollow(bool followLinks) {
    return followLinks ? 0 : O_NOFOLLOW;
}

}  // namespace

void FolderHandle::reset() {
    // Forgetting the number makes a second reset do nothing; closing it again could close an
    // unrelated descriptor that was given the same number since.
    if (handle_ != kNone) {
        ::close(handle_);
        handle_ = kNone;
    }
}

struct FolderLister::State {
    // One buffer serves each call of list, so the callback given to list must not call list on the
    // same lister: that would overwrite the records still being read.
    std::vector<char> listing = std::vector<char>(kListingBufferSize);
    std::unordered_map<std::uint64_t, posix::FileSystemFacts> devices;

    // What is known of the file system on `device`, asked through `fd` the first time.
    const posix::FileSystemFacts& facts(int fd, std::uint64_t device) {
        const auto known = devices.find(device);
        if (known != devices.end()) {
            return known->second;
        }
        // References to the map's elements survive later insertions, so list can hold its facts
        // while a callback's look adds another device.
        return devices.emplace(device, posix::AskFileSystem(fd, static_cast<dev_t>(device)))
            .first->second;
    }
};

FolderLister::FolderLister() : state_(std::make_unique<State>()) {}

// Defaulted here, where State is complete, because the unique_ptr must be able to delete it.
FolderLister::~FolderLister() = default;

namespace {

FolderOpening Opened(int fd) {
    Descriptor folder(fd);
    struct stat info {};
    if (::fstat(folder.get(), &info) != 0) {
        return {Outcome::failed, {}, {}, Reason(errno)};
    }
    // release() hands the descriptor over to the FolderHandle, so that only one of the two owns
    // it.
    return {Outcome::done, FolderHandle(folder.release()), IdentityOf(info), {}};
}

}  // namespace

FolderOpening FolderLister::openNamed(const NativePath& path) {
    // Links are followed whatever the caller's setting for entries is: a folder named through a
    // link is opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return {error == ENOENT ? Outcome::gone : Outcome::failed, {}, {}, Reason(error)};
    }
    return Opened(fd);
}

FolderOpening FolderLister::openFolder(const FolderHandle& parent, NativePathView name,
                                       bool followLinks) {
    // The system call needs a terminating zero, which a view does not promise.
    const NativePath text(name);
    const int fd = ::openat(parent.get(), text.c_str(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC | NoFollow(followLinks));
    if (fd >= 0) {
        return Opened(fd);
    }
    const int error = errno;
    switch (error) {
        case ENOENT:
            return {Outcome::gone, {}, {}, Reason(error)};
        case ELOOP:
            // With O_NOFOLLOW this error means that the name itself is a link; when following, it
            // means too many links on the way.
            return {followLinks ? Outcome::failed : Outcome::link, {}, {}, Reason(error)};
        case ENOTDIR: {
            // Not following, a link is refused as not being a folder: say which it is.
            struct stat info {};
            // For a link to a folder, not followed, fstatat sees the link itself and the outcome
            // is link; for a regular file it is otherKind. If the entry vanished in between, the
            // outcome is otherKind too, and the reason stays that of the opening.
            const bool link =
                !followLinks &&
                ::fstatat(parent.get(), text.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(info.st_mode);
            return {link ? Outcome::link : Outcome::otherKind, {}, {}, Reason(error)};
        }
        default:
            return {Outcome::failed, {}, {}, Reason(error)};
    }
}

FolderOpening FolderLister::openParent(const FolderHandle& folder) {
    // ".." is the parent on disk: for a folder reached through a link, that is the parent of the
    // link's target, not the folder holding the link. At the file system's root it is the root
    // itself. The identity returned tells which folder was reached.
    const int fd = ::openat(folder.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return {Outcome::failed, {}, {}, Reason(errno)};
    }
    return Opened(fd);
}

// Returns an empty string once the listing is complete, or else the reason it ended; entries
// reported before an error stay reported. Reading moves the handle's position, so a second call on
// the same handle goes on from there instead of starting over.
std::string FolderLister::list(const FolderHandle& folder, const FileIdentity& identity,
                               const std::function<void(const ListedEntry&)>& entry) {
    const posix::FileSystemFacts& facts = state_->facts(folder.get(), identity.device);
    std::vector<char>& listing = state_->listing;
    for (;;) {
        const ssize_t got = ::getdents64(folder.get(), listing.data(), listing.size());
        if (got == 0) {
            return {};
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Reason(errno);
        }
        for (std::size_t offset = 0; offset < static_cast<std::size_t>(got);) {
            const char* record = listing.data() + offset;
            unsigned short length = 0;
            unsigned char type = 0;
            ino64_t inode = 0;
            // The fields are copied out byte by byte, since the buffer holds plain chars and not
            // dirent64 objects.
            std::memcpy(&length, record + offsetof(struct dirent64, d_reclen), sizeof length);
            std::memcpy(&type, record + offsetof(struct dirent64, d_type), sizeof type);
            std::memcpy(&inode, record + offsetof(struct dirent64, d_ino), sizeof inode);
            // The name ends at its zero byte; the record's length also counts the header and
            // padding.
            const std::string_view name(record + offsetof(struct dirent64, d_name));
            // Moved on before the test below, whose continue would otherwise read the same record
            // forever.
            offset += length;
            if (name == "." || name == "..") {
                continue;
            }
            ListedEntry listed{name, EntryKind::other, std::nullopt};
            switch (type) {
                case DT_DIR:
                    listed.kind = EntryKind::folder;
                    break;
                case DT_REG:
                    listed.kind = facts.pseudo ? EntryKind::other : EntryKind::file;
                    // The identity joins the folder's device to the record's inode number. Where
                    // the listing's number does not serve, it stays empty.
                    if (facts.listingGivesInode) {
                        listed.identity = FileIdentity{identity.device, inode};
                    }
                    break;
                case DT_LNK:
                    listed.kind = EntryKind::link;
                    break;
                case DT_UNKNOWN:
                    listed.kind = EntryKind::unknown;
                    break;
                default:
                    break;  // a device, FIFO or socket
            }
            entry(listed);
        }
    }
}

EntryLook FolderLister::look(const FolderHandle& folder, NativePathView name, bool followLinks) {
    const NativePath text(name);
    struct stat info {};
    // When following, a link to nothing gives ENOENT and so counts as gone; not following, the
    // same entry is found and reported as a link.
    if (::fstatat(folder.get(), text.c_str(), &info, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        const int error = errno;
        return {error == ENOENT ? Outcome::gone : Outcome::failed,
                EntryKind::unknown,
                {},
                Reason(error)};
    }
    const FileIdentity identity = IdentityOf(info);
    EntryKind kind = EntryKind::other;
    if (S_ISLNK(info.st_mode)) {
        kind = EntryKind::link;
    } else if (S_ISDIR(info.st_mode)) {
        kind = EntryKind::folder;
    } else if (S_ISREG(info.st_mode)) {
        // A file of another file system than its folder's is asked about by itself.
        bool pseudo = true;
        // A device already known is answered from the map, which spares opening the file.
        const auto known = state_->devices.find(identity.device);
        if (known != state_->devices.end()) {
            pseudo = known->second.pseudo;
        } else {
            // O_PATH gets a descriptor to ask through without opening the file's contents, so no
            // read permission on the file is needed.
            const Descriptor file(
                ::openat(folder.get(), text.c_str(), O_PATH | O_CLOEXEC | NoFollow(followLinks)));
            // A file that cannot be opened even so counts as pseudo, and is reported as other.
            pseudo = !file.valid() || state_->facts(file.get(), identity.device).pseudo;
        }
        kind = pseudo ? EntryKind::other : EntryKind::file;
    }
    return {Outcome::done, kind, identity, {}};
}

FileOpening FolderLister::openFile(const FolderHandle& folder, NativePathView name,
                                   bool followLinks) {
    const NativePath text(name);
    // As ReadOnlyFile opens a file: O_NONBLOCK keeps a FIFO swapped in from making the opening
    // wait, and O_NOCTTY a terminal from becoming ours; nothing is read from either.
    Descriptor file(::openat(folder.get(), text.c_str(),
                             O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | NoFollow(followLinks)));
    if (!file.valid()) {
        const int error = errno;
        if (error == ENOENT) {
            return {Outcome::gone, nullptr, Reason(error)};
        }
        return {error == ELOOP && !followLinks ? Outcome::link : Outcome::failed, nullptr,
                Reason(error)};
    }
    struct stat info {};
    // Asked of the open descriptor and not of the name, so kind, size and identity belong to the
    // very file that is handed on.
    if (::fstat(file.get(), &info) != 0) {
        return {Outcome::failed, nullptr, Reason(errno)};
    }
    const FileIdentity identity = IdentityOf(info);
    // The size is checked before the cast below, which would turn -1 into 18446744073709551615.
    if (!S_ISREG(info.st_mode) || info.st_size < 0 ||
        state_->facts(file.get(), identity.device).pseudo) {
        return {Outcome::otherKind, nullptr, {}};
    }
    return {Outcome::done,
            ReadOnlyFile::adopt(file.release(), static_cast<std::uint64_t>(info.st_size), identity),
            {}};
}

HandleBudget FolderLister::budget() {
    // A process may hold this many descriptors (ulimit -n). What the standard streams, the
    // libraries and whoever started it hold lives in what is left over.
    constexpr std::size_t kPlenty = std::size_t{1} << 20;
    rlimit limit{};
    // Stands when the limit cannot be read, and gives 64 and 512 below. A limit of 256 gives 32
    // and 128; one of 8 gives 2 and 4, as the first share is raised to its minimum; no limit gives
    // 64 and 1024.
    std::size_t most = 1024;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        most = limit.rlim_cur == RLIM_INFINITY
                   ? kPlenty
                   : static_cast<std::size_t>(std::min<rlim_t>(limit.rlim_cur, kPlenty));
    }
    // More recordings in flight than the workers can take keep files open for nothing.
    return {std::clamp<std::size_t>(most / 8, 2, 64), std::clamp<std::size_t>(most / 2, 2, 1024)};
}

PathStatus ExaminePath(const NativePath& path) {
    // No name holds a zero byte.
    if (path.find('\0') != NativePath::npos) {
        // c_str() would be cut at that byte, and stat would examine a shorter path than the one
        // given.
        return {PathKind::missing, {}, {}};
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // ENOTDIR means that a name on the way is not a folder, so nothing can lie below it. Other
        // errors, such as a refused permission, leave open whether the path exists.
        if (errno == ENOENT || errno == ENOTDIR) {
            return {PathKind::missing, {}, {}};
        }
        return {PathKind::unknown, {}, Reason(errno)};
    }
    PathKind kind = PathKind::other;
    if (S_ISDIR(info.st_mode)) {
        kind = PathKind::folder;
    } else if (S_ISREG(info.st_mode) && !posix::OnPseudoFileSystem(path.c_str(), info.st_dev)) {
        kind = PathKind::file;
    }
    return {kind, IdentityOf(info), {}};
}

}  // namespace zelvan
