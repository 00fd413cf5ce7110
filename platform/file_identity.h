#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace zelvan {

// What makes two paths one file: the device and inode on POSIX systems, the volume's serial
// number and the file ID on Windows. A path is text for people; this is which file it is.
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

}  // namespace zelvan
