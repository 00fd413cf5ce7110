#include "judge/folder_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "judge/posix/descriptor.h"
#include "platform/posix/pseudo_file_system.h"

namespace zelvan {
namespace {

using posix::Descriptor;

// Folders down to this depth keep their handle while their subfolders are walked; deeper ones
// give it back and are opened again by name when the next subfolder is due, so that no depth
// can use up the handles a process may hold.
constexpr std::size_t kFoldersKeptOpen = 64;

// The listing call fills this much at a time.
constexpr std::size_t kListingBufferSize = std::size_t{32} * 1024;

std::string Reason(int error) {
    return std::system_category().message(error);
}

FileIdentity IdentityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// One entry of a folder, examined as far as the walk needs it.
struct Entry {
    enum class Kind { recording, folder, problem };
    // The name, and for a folder a "/" after it: sorted by these keys, the entries come in the
    // order of the whole paths, since a folder's paths all continue with a "/".
    std::string key;
    Kind kind = Kind::recording;
    FileIdentity identity{};  // of a recording
    bool throughLink = false;
    std::string reason;  // of a problem

    static Entry Folder(std::string_view name, bool throughLink) {
        return {std::string(name) + '/', Kind::folder, {}, throughLink, {}};
    }
    static Entry Recording(std::string_view name, FileIdentity identity, bool throughLink) {
        return {std::string(name), Kind::recording, identity, throughLink, {}};
    }
    static Entry Problem(std::string_view name, std::string reason) {
        return {std::string(name), Kind::problem, {}, false, std::move(reason)};
    }

    std::string_view name() const {
        return kind == Kind::folder ? std::string_view(key).substr(0, key.size() - 1)
                                    : std::string_view(key);
    }
};

struct Frame {
    Descriptor folder;  // invalid once given back (see kFoldersKeptOpen)
    NativePath path;    // as shown: the root as given, then the names below it
    std::string name;   // within the folder above; empty for the root
    FileIdentity identity{};
    std::size_t linksFollowed = 0;  // on the way down from the root
    std::vector<Entry> entries;
    std::size_t next = 0;
    std::size_t foldersLeft = 0;
    std::string unreachable;  // why the folder could not be opened again, when it could not
};

class Walk {
  public:
    Walk(const WalkOptions& options, WalkVisitor& visitor)
        : options_(options), visitor_(visitor), listing_(kListingBufferSize) {}

    void run(const NativePath& root) {
        Descriptor folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder.valid()) {
            visitor_.problem(root, "cannot read folder: " + Reason(errno));
            return;
        }
        push(std::move(folder), root, {}, 0);
        while (!stack_.empty()) {
            step();
        }
    }

  private:
    // A root given as "runs/" or "/" already ends in the separator.
    static NativePath PathBelow(const NativePath& folder, std::string_view name) {
        NativePath path = folder;
        if (!path.empty() && path.back() != '/') {
            path += '/';
        }
        path += name;
        return path;
    }

    // Opens, identifies and lists a folder; false when it is not walked.
    bool push(Descriptor folder, NativePath path, std::string name, std::size_t linksFollowed) {
        struct stat info {};
        if (::fstat(folder.get(), &info) != 0) {
            visitor_.problem(path, "cannot read folder: " + Reason(errno));
            return false;
        }
        const FileIdentity identity = IdentityOf(info);
        if (!visitor_.enterFolder(path, identity)) {
            return false;
        }
        Frame frame;
        frame.path = std::move(path);
        frame.name = std::move(name);
        frame.identity = identity;
        frame.linksFollowed = linksFollowed;
        const int error = list(folder.get(), identity.device, frame.entries);
        if (error != 0) {
            // What was listed before the error is still walked.
            visitor_.problem(frame.path, "cannot read folder: " + Reason(error));
        }
        std::sort(frame.entries.begin(), frame.entries.end(),
                  [](const Entry& a, const Entry& b) { return a.key < b.key; });
        frame.foldersLeft = static_cast<std::size_t>(
            std::count_if(frame.entries.begin(), frame.entries.end(),
                          [](const Entry& entry) { return entry.kind == Entry::Kind::folder; }));
        if (frame.foldersLeft != 0) {
            frame.folder = std::move(folder);
        }
        stack_.push_back(std::move(frame));
        return true;
    }

    void step() {
        Frame& frame = stack_.back();
        if (frame.next == frame.entries.size()) {
            stack_.pop_back();
            return;
        }
        const Entry& entry = frame.entries[frame.next++];
        NativePath path = PathBelow(frame.path, entry.name());
        switch (entry.kind) {
            case Entry::Kind::recording: {
                // A path lookup takes at most PATH_MAX bytes, ending zero included, and need
                // follow no more links than this.
                const bool tooLong =
                    path.size() >= PATH_MAX ||
                    frame.linksFollowed + (entry.throughLink ? 1 : 0) > _POSIX_SYMLOOP_MAX;
                visitor_.recording(std::move(path), entry.identity, tooLong);
                return;
            }
            case Entry::Kind::problem:
                visitor_.problem(std::move(path), entry.reason);
                return;
            case Entry::Kind::folder:
                break;
        }
        --frame.foldersLeft;
        if (!reopen(stack_.size() - 1)) {
            visitor_.problem(std::move(path), "cannot read folder: " + frame.unreachable);
            return;
        }
        const int flags =
            O_RDONLY | O_DIRECTORY | O_CLOEXEC | (options_.followLinks ? 0 : O_NOFOLLOW);
        Descriptor folder(::openat(frame.folder.get(), std::string(entry.name()).c_str(), flags));
        if (!folder.valid()) {
            const int error = errno;
            // Gone since it was listed, or (without following) turned into a link: nothing
            // of the tree is left out.
            if (error != ENOENT && !(error == ELOOP && !options_.followLinks)) {
                visitor_.problem(std::move(path), "cannot read folder: " + Reason(error));
            }
            return;
        }
        const std::size_t links = frame.linksFollowed + (entry.throughLink ? 1 : 0);
        std::string name(entry.name());
        // Deep in the tree the folder gives its handle back while its subfolder is walked.
        if (frame.foldersLeft == 0 || stack_.size() >= kFoldersKeptOpen) {
            frame.folder.reset();
        }
        push(std::move(folder), std::move(path), std::move(name), links);
    }

    // Makes sure the folder at `index` has its handle, opening it again by the names from the
    // nearest folder above that kept one. False, with the reason kept, when that fails or
    // reaches another folder than the one listed.
    bool reopen(std::size_t index) {
        Frame& frame = stack_[index];
        if (frame.folder.valid()) {
            return true;
        }
        if (!frame.unreachable.empty()) {
            return false;
        }
        std::size_t from = index;
        while (from > 0 && !stack_[from].folder.valid()) {
            --from;
        }
        Descriptor folder;
        int at = stack_[from].folder.valid() ? stack_[from].folder.get() : -1;
        if (at < 0) {
            // Even the root gave its handle back: it is named as given.
            folder = Descriptor(::open(stack_[0].path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (!folder.valid()) {
                frame.unreachable = Reason(errno);
                return false;
            }
            from = 0;
            at = folder.get();
        }
        const int flags =
            O_RDONLY | O_DIRECTORY | O_CLOEXEC | (options_.followLinks ? 0 : O_NOFOLLOW);
        for (std::size_t k = from + 1; k <= index; ++k) {
            Descriptor next(::openat(at, stack_[k].name.c_str(), flags));
            if (!next.valid()) {
                frame.unreachable = Reason(errno);
                return false;
            }
            folder = std::move(next);
            at = folder.get();
        }
        struct stat info {};
        if (::fstat(folder.get(), &info) != 0 || !(IdentityOf(info) == frame.identity)) {
            frame.unreachable = "the folder was moved or replaced while it was walked";
            return false;
        }
        frame.folder = std::move(folder);
        return true;
    }

    // Lists the folder open at `folder` (on `device`) into `entries`, examining each entry as
    // far as its name and type leave open. Returns 0, or the error that ended the listing.
    int list(int folder, std::uint64_t device, std::vector<Entry>& entries) {
        for (;;) {
            const ssize_t got = ::getdents64(folder, listing_.data(), listing_.size());
            if (got == 0) {
                return 0;
            }
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errno;
            }
            for (std::size_t offset = 0; offset < static_cast<std::size_t>(got);) {
                const char* record = listing_.data() + offset;
                unsigned short length = 0;
                unsigned char type = 0;
                std::memcpy(&length, record + offsetof(struct dirent64, d_reclen), sizeof length);
                std::memcpy(&type, record + offsetof(struct dirent64, d_type), sizeof type);
                const std::string_view name(record + offsetof(struct dirent64, d_name));
                offset += length;
                if (name != "." && name != "..") {
                    examine(folder, device, name, type, entries);
                }
            }
        }
    }

    void examine(int folder, std::uint64_t device, std::string_view name, unsigned char type,
                 std::vector<Entry>& entries) {
        switch (type) {
            case DT_DIR:
                entries.push_back(Entry::Folder(name, false));
                return;
            case DT_REG:
                if (HasRecordingMark(name)) {
                    look(folder, device, name, false, entries);
                }
                return;
            case DT_LNK:
                if (options_.followLinks) {
                    look(folder, device, name, true, entries);
                }
                return;
            case DT_UNKNOWN:
                // The file system does not say: the entry itself has to be looked at.
                look(folder, device, name, false, entries);
                return;
            default:
                return;  // a device, FIFO or socket
        }
    }

    // Looks at an entry (through a link when `follow`) and adds it when it is a folder or a
    // recording.
    void look(int folder, std::uint64_t device, std::string_view name, bool follow,
              std::vector<Entry>& entries) {
        const std::string text(name);
        struct stat info {};
        if (::fstatat(folder, text.c_str(), &info, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
            // Gone since it was listed, or a link to nothing: no recording is left out.
            const int error = errno;
            if (error != ENOENT) {
                entries.push_back(Entry::Problem(name, "cannot examine: " + Reason(error)));
            }
            return;
        }
        if (S_ISLNK(info.st_mode)) {
            if (options_.followLinks) {
                look(folder, device, name, true, entries);
            }
            return;
        }
        if (S_ISDIR(info.st_mode)) {
            entries.push_back(Entry::Folder(name, follow));
            return;
        }
        if (!S_ISREG(info.st_mode) || !HasRecordingMark(name)) {
            return;
        }
        const FileIdentity identity = IdentityOf(info);
        if (onPseudoFileSystem(folder, text, identity.device, device, follow)) {
            return;
        }
        entries.push_back(Entry::Recording(name, identity, follow));
    }

    // Whether a file on `device` lies on a kernel's pseudo file system. The answer is kept
    // per device, so a folder's files cost no question of their own.
    bool onPseudoFileSystem(int folder, const std::string& name, std::uint64_t device,
                            std::uint64_t folderDevice, bool follow) {
        const auto known = pseudoByDevice_.find(device);
        if (known != pseudoByDevice_.end()) {
            return known->second;
        }
        bool pseudo = false;
        if (device == folderDevice) {
            pseudo = posix::OnPseudoFileSystem(folder, static_cast<dev_t>(device));
        } else {
            // A file of another file system mounted over an entry here.
            const Descriptor file(
                ::openat(folder, name.c_str(), O_PATH | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW)));
            pseudo =
                !file.valid() || posix::OnPseudoFileSystem(file.get(), static_cast<dev_t>(device));
        }
        pseudoByDevice_.emplace(device, pseudo);
        return pseudo;
    }

    const WalkOptions& options_;
    WalkVisitor& visitor_;
    std::vector<char> listing_;
    std::vector<Frame> stack_;
    std::unordered_map<std::uint64_t, bool> pseudoByDevice_;
};

}  // namespace

PathStatus ExaminePath(const NativePath& path) {
    // No name holds a zero byte.
    if (path.find('\0') != NativePath::npos) {
        return {PathKind::missing, {}, {}};
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return {PathKind::missing, {}, {}};
        }
        return {PathKind::unknown, {}, Reason(errno)};
    }
    return {S_ISDIR(info.st_mode) ? PathKind::folder : PathKind::other, IdentityOf(info), {}};
}

void WalkFolder(const NativePath& root, const WalkOptions& options, WalkVisitor& visitor) {
    Walk(options, visitor).run(root);
}

}  // namespace zelvan
