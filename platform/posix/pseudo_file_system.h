#pragma once

// Kernel pseudo file systems (procfs, sysfs, debugfs and the like) present kernel state as
// files that claim to be regular, often with a size of 0, and reading some of them has effects:
// /proc/kmsg hands out the kernel log and removes what it hands out. None of them can hold a
// recording, so the existence test and the opener refuse them like devices.
namespace zelvan::posix {

// True when `path` (links followed) lies on such a file system.
bool OnPseudoFileSystem(const char* path);
// The same for an open file.
bool OnPseudoFileSystem(int fd);

}  // namespace zelvan::posix
