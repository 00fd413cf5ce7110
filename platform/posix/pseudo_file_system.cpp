#include "platform/posix/pseudo_file_system.h"

#if defined(__linux__)
#include <sys/sysmacros.h>
#include <sys/vfs.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#endif

namespace zelvan::posix {

#if defined(__linux__)
namespace {

// The magic numbers that statfs reports for the kernel's own file systems.
constexpr std::uint32_t kPseudoFileSystems[] = {
    0x00009FA0,  // proc
    0x62656572,  // sysfs
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x73636673,  // securityfs
    0x0027E0EB,  // cgroup
    0x63677270,  // cgroup2
    0x62656570,  // configfs
    0x6165676C,  // pstore
    0xDE5E81E4,  // efivarfs
    0xCAFE4A11,  // bpf
    0xF97CFF8C,  // selinuxfs
    0x43415D53,  // smackfs
    0x42494E4D,  // binfmt_misc
    0x65735543,  // fusectl
    0x6E736673,  // nsfs
    0x07655821,  // resctrl
    0x00001CD1,  // devpts
    0x00009FA2,  // usbfs
    0x19800202,  // mqueue
    0xABBA1974,  // xenfs
    0x09041934,  // anonymous inodes
};

bool IsPseudo(const struct statfs& info) {
    // f_type is a signed word whose width differs between systems; the magic is its low 32 bits.
    const auto magic = static_cast<std::uint32_t>(info.f_type);
    return std::find(std::begin(kPseudoFileSystems), std::end(kPseudoFileSystems), magic) !=
           std::end(kPseudoFileSystems);
}

// Disk and memory file systems whose listings give the inode numbers they store.
constexpr std::uint32_t kListingsGiveInodes[] = {
    0x0000EF53,  // ext2, ext3, ext4
    0x58465342,  // xfs
    0x9123683E,  // btrfs
    0x01021994,  // tmpfs
    0x858458F6,  // ramfs
    0xF2F52010,  // f2fs
    0x2FC12FC1,  // zfs
    0xCA451A4E,  // bcachefs
};

// The kernel numbers the file systems without a device of their own under major 0.
bool HasBlockDevice(dev_t device) {
    return major(device) != 0;
}

}  // namespace

// A file system that cannot be asked counts as one: the file could not be judged safe.
bool OnPseudoFileSystem(const char* path, dev_t device) {
    struct statfs info {};
    return !HasBlockDevice(device) && (::statfs(path, &info) != 0 || IsPseudo(info));
}

bool OnPseudoFileSystem(int fd, dev_t device) {
    struct statfs info {};
    return !HasBlockDevice(device) && (::fstatfs(fd, &info) != 0 || IsPseudo(info));
}

// A file system that cannot be asked is taken for a pseudo one, as above.
FileSystemFacts AskFileSystem(int fd, dev_t device) {
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0) {
        return {!HasBlockDevice(device), false};
    }
    const auto magic = static_cast<std::uint32_t>(info.f_type);
    return {!HasBlockDevice(device) && IsPseudo(info),
            std::find(std::begin(kListingsGiveInodes), std::end(kListingsGiveInodes), magic) !=
                std::end(kListingsGiveInodes)};
}

#else

// Other systems mount their pseudo file systems, where they have any, as devices or not at all.
bool OnPseudoFileSystem(const char*, dev_t) {
    return false;
}
bool OnPseudoFileSystem(int, dev_t) {
    return false;
}
FileSystemFacts AskFileSystem(int, dev_t) {
    return {false, false};
}

#endif

}  // namespace zelvan::posix
