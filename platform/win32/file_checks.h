#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/file_identity.h"

// Checks shared by the existence test and the opener, so that both refuse the same entries.
namespace zelvan::win32 {

// True for a path that reaches devices rather than files: everything whose full form lies in the
// "\\.\" namespace (this is where reserved names such as NUL, CON or COM1 end up, in whatever
// folder the system still reserves them), and "\\?\" paths other than drive and UNC paths
// (volumes, pipes, GLOBALROOT). Such a path must not even be opened: opening a device can have
// effects of its own or block.
bool ReachesDevice(const std::wstring& path);

// True when the attributes alone rule the entry out: a folder or a device.
bool IsFolderOrDevice(DWORD attributes);

// True when an open handle is a regular file on a disk, whatever links led to it.
bool IsRegularFile(HANDLE handle);
// The same test, and the file's identity (its volume's serial number and its file ID) when it
// passes.
std::optional<FileIdentity> RegularFileIdentity(HANDLE handle);

}  // namespace zelvan::win32
