#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/native_path.h"

namespace zelvan {

// True when a name holds ".rec" or ".REC" (case-sensitive), as a walk's files must.
bool HasRecordingMark(NativePathView name);

// What makes two paths one file: the device and inode on POSIX systems, the volume's serial
// number and the file ID on Windows.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileIdentityHash {
    std::size_t operator()(const FileIdentity& identity) const {
        return std::hash<std::uint64_t>{}(identity.file * 0x9E3779B97F4A7C15ull ^ identity.device);
    }
};

// What a path named on the command line turned out to be (links followed).
enum class PathKind { folder, other, missing, unknown };

struct PathStatus {
    PathKind kind = PathKind::unknown;
    std::optional<FileIdentity> identity;  // for a folder or another existing entry
    std::string error;                     // why it could not be examined, for `unknown`
};

PathStatus ExaminePath(const NativePath& path);

struct WalkOptions {
    // Inside the walked folder, links to files and folders are followed too; otherwise they
    // are left alone, so that the walk stays inside the tree it was given.
    bool followLinks = false;
};

// What a walk meets, handed over in the order of the paths' bytes (see WalkFolder).
class WalkVisitor {
  public:
    virtual ~WalkVisitor() = default;

    // A regular file whose own name holds ".rec" or ".REC". `wholePathTooLong`: the system
    // cannot take `path` in one piece (longer than its limit, or through more links than one
    // look-up follows), so the recording has to be reached from its folder.
    virtual void recording(NativePath path, FileIdentity identity, bool wholePathTooLong) = 0;
    // A file or folder that the walk could not examine or enter, and the system's reason.
    virtual void problem(NativePath path, std::string reason) = 0;
    // Called before a folder is walked; false when it was walked before (reached again
    // through a link or an overlapping argument), so that it is not walked twice and a loop
    // of links ends.
    virtual bool enterFolder(const NativePath& path, FileIdentity identity) = 0;
};

// Walks the folder `root` (itself reached through links) through folder handles, so that
// neither depth nor the length of the paths is bounded by the system's limits. Below it, a
// folder's entries are taken in the order that makes the whole paths come out sorted by their
// bytes (their UTF-8 on Windows); regular files count when their own name holds the mark; and
// entries that are neither regular files nor folders (devices, FIFOs, sockets, links to
// nothing, files of a kernel's pseudo file system) are not recordings and are passed by.
void WalkFolder(const NativePath& root, const WalkOptions& options, WalkVisitor& visitor);

}  // namespace zelvan
