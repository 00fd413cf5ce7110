#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "judge/folder_chain.h"
#include "judge/folder_lister.h"
#include "platform/file_identity.h"
#include "platform/native_path.h"

namespace zelvan {

// True when a name holds ".rec" or ".REC" (case-sensitive), as a walk's files must.
bool HasRecordingMark(NativePathView name);

struct WalkOptions {
    // Inside the walked folder, links to files and folders are followed too; otherwise they
    // are left alone, so that the walk stays inside the tree it was given.
    bool followLinks = false;
};

// What a walk meets, handed over in the order of the paths' bytes (see WalkFolder).
class WalkVisitor {
  public:
    virtual ~WalkVisitor() = default;

    // A regular file whose own name (the last `nameLength` units of `path`) holds ".rec" or
    // ".REC", in the folder `folder` (an index into the walk's folders), and which file it was
    // when listed.
    virtual void recording(NativePath path, std::size_t nameLength, FileIdentity identity,
                           std::size_t folder) = 0;
    // A file or folder that the walk could not examine or enter, and the system's reason.
    virtual void problem(NativePath path, std::string reason) = 0;
    // Called before a folder is walked; false when it was walked before (reached again
    // through a link or an overlapping argument), so that it is not walked twice and a loop
    // of links ends.
    virtual bool enterFolder(const NativePath& path, FileIdentity identity) = 0;
};

// Walks the folder `root` (itself reached through links) through folder handles, so that
// neither depth nor the length of the paths is bounded by the system's limits, and adds every
// folder it enters to `folders`. Below it, a folder's entries are taken in the order that makes
// the whole paths come out sorted by their bytes (their UTF-8 on Windows); regular files count
// when their own name holds the mark; and entries that are neither regular files nor folders
// (devices, FIFOs, sockets, links to nothing, files of a kernel's pseudo file system) are not
// recordings and are passed by.
void WalkFolder(const NativePath& root, const WalkOptions& options, FolderLister& lister,
                std::vector<FolderNode>& folders, WalkVisitor& visitor);

}  // namespace zelvan
