#include "platform/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <string>
#include <system_error>

#include "platform/posix/pseudo_file_system.h"
#include "platform/system_path.h"

namespace zelvan {

ReadOnlyFile::Opening ReadOnlyFile::openSayingWhy(std::u16string_view text) {
    const std::optional<SystemPath> spelt = ToSystemPath(text);
    if (!spelt || spelt->empty()) {
        return {nullptr, true, "the name names no file"};
    }
    const std::string& path = *spelt;
    // One look, at what was opened: the existence test has looked at the entry just before, so
    // a device or FIFO is opened only when one was swapped in since, and then O_NONBLOCK keeps
    // the opening from waiting (it has no effect on reads of a regular file) and O_NOCTTY keeps
    // a terminal from becoming ours; nothing is read from it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return {nullptr, true, std::system_category().message(errno)};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return {nullptr, true, std::system_category().message(error)};
    }
    if (!S_ISREG(info.st_mode) || info.st_size < 0 || posix::OnPseudoFileSystem(fd, info.st_dev)) {
        ::close(fd);
        return {nullptr, false, "not a regular file"};
    }
    return {
        adopt(fd, static_cast<std::uint64_t>(info.st_size),
              {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)}),
        true,
        {}};
}

void ReadOnlyFile::close(Handle handle) {
    ::close(handle);
}

std::size_t ReadOnlyFile::read(std::span<std::byte> dst) {
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(dst.size(), remaining()));
    std::size_t total = 0;
    while (total < wanted) {
        const std::size_t want = std::min<std::size_t>(wanted - total, SSIZE_MAX);
        const ssize_t got =
            ::pread(handle_, dst.data() + total, want, static_cast<off_t>(position_ + total));
        if (got > 0) {
            total += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // end of file, or an error, which ends the data like the end of the file
        }
    }
    position_ += total;
    return total;
}

std::uint64_t ReadOnlyFile::skip(std::uint64_t n) {
    // Skipped bytes are never looked at, so the size at opening is all a skip needs: if the
    // file has been cut short since, the read after the skip finds its end.
    const std::uint64_t skipped = std::min(n, remaining());
    position_ += skipped;
    return skipped;
}

std::uint64_t ReadOnlyFile::zerosAhead() {
#if defined(SEEK_DATA) && defined(SEEK_HOLE)
    // What fits in one read of the readers (480 KiB) is read at once, holes and all: the read
    // costs one system call, the search two.
    constexpr std::uint64_t kOneRead = std::uint64_t{480} * 1024;
    if (position_ < knownDataEnd_ || remaining() < kOneRead ||
        position_ > static_cast<std::uint64_t>(LLONG_MAX)) {
        return 0;
    }
    // Both seeks move the system's offset, which no read here uses: reads say where they read.
    const auto here = static_cast<off_t>(position_);
    const off_t data = ::lseek(handle_, here, SEEK_DATA);
    if (data < 0) {
        // No data from here to the end: the rest is one hole. Any other error (a file system
        // that cannot tell) claims nothing.
        return errno == ENXIO ? remaining() : 0;
    }
    const auto next = static_cast<std::uint64_t>(data);
    if (next > position_) {
        return std::min(next - position_, remaining());
    }
    // Data here: it goes on at least to the next hole, which for a dense file is its end.
    const off_t hole = ::lseek(handle_, here, SEEK_HOLE);
    knownDataEnd_ = hole > here ? static_cast<std::uint64_t>(hole) : position_;
    return 0;
#else
    return 0;
#endif
}

}  // namespace zelvan
