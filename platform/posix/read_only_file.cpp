#include "platform/read_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

namespace zelvan {

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::open(std::string_view path8) {
    if (path8.empty() || path8.find('\0') != std::string_view::npos) {
        return nullptr;
    }
    const std::string path(path8);
    // Look before opening: opening some devices has effects of its own, and a FIFO would block.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return nullptr;
    }
    // O_NONBLOCK still guards against the entry being swapped for a FIFO after the look; it has
    // no effect on reads of a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return nullptr;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<ReadOnlyFile>(new ReadOnlyFile(fd));  // NOLINT: private constructor
}

ReadOnlyFile::~ReadOnlyFile() {
    ::close(handle_);
}

std::size_t ReadOnlyFile::read(std::span<std::byte> dst) {
    std::size_t total = 0;
    while (total < dst.size()) {
        const std::size_t want = std::min<std::size_t>(dst.size() - total, SSIZE_MAX);
        const ssize_t got = ::read(handle_, dst.data() + total, want);
        if (got > 0) {
            total += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // end of file, or an error, which ends the data like the end of the file
        }
    }
    return total;
}

std::uint64_t ReadOnlyFile::skip(std::uint64_t n) {
    struct stat info {};
    const off_t position = ::lseek(handle_, 0, SEEK_CUR);
    if (position < 0 || ::fstat(handle_, &info) != 0) {
        return 0;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const auto here = static_cast<std::uint64_t>(position);
    const std::uint64_t available = size > here ? size - here : 0;
    const std::uint64_t skipped = n < available ? n : available;
    if (::lseek(handle_, static_cast<off_t>(here + skipped), SEEK_SET) < 0) {
        return 0;
    }
    return skipped;
}

}  // namespace zelvan
