#pragma once

#include <sys/types.h>

// Kernel pseudo file systems (procfs, sysfs, debugfs and the like) present kernel state as
// files that claim to be regular, often with a size of 0, and reading some of them has effects:
// /proc/kmsg hands out the kernel log and removes what it hands out. None of them can hold a
// recording, so the existence test and the opener refuse them like devices.
namespace zelvan::posix {

// True when `path` (links followed), whose stat() gave `device`, lies on such a file system.
// They all have no device of their own, so a file on a block device is never on one: the
// file system is asked only about the others.
bool OnPseudoFileSystem(const char* path, dev_t device);
// The same for an open file.
bool OnPseudoFileSystem(int fd, dev_t device);

// What a walk needs to know of the file system that the open `fd` (on `device`) lies on,
// asked once per device.
struct FileSystemFacts {
    bool pseudo = true;
    // Its folder listings give each file's own inode number, the one that fstat() gives once
    // it is open. Not so everywhere: FAT and exFAT make up numbers for files that are not in
    // the kernel's cache, and FUSE and overlay file systems may give others.
    bool listingGivesInode = false;
};
FileSystemFacts AskFileSystem(int fd, dev_t device);

}  // namespace zelvan::posix
