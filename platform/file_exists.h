#pragma once

#include <string_view>

namespace zelvan {

// The existence test of the analysis: true exactly when `path` names a regular file (links
// followed). Folders, devices, FIFOs and sockets are refused like a missing file, so nothing
// accepted can make a reader block; so are the files of a kernel's pseudo file system (procfs,
// sysfs and the like), which reading can use up. A path with a zero character names no file.
bool FileExists(std::u16string_view path);

}  // namespace zelvan
