/*
 * Builds one list of pieces either as a dense byte vector or as a file on disk whose gaps are
 * never written, and checks whether such a file has a hole. The file is given its full length
 * first and the pieces are then written in place, so the gaps read as zeros, just as in the
 * vector. On Windows both file functions simply return false.
 */
#include "tests/support/sparse_file.h"

#include <algorithm>
#include <stdexcept>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zelvan::testing {

std::vector<std::byte> DenseBytes(std::uint64_t size, std::span<const FilePiece> pieces) {
    // Starts zero-filled, which is how holes read. Where pieces overlap, the later one wins.
    std::vector<std::byte> bytes(static_cast<std::size_t>(size));
    for (const FilePiece& piece : pieces) {
        if (piece.offset + piece.bytes.size() > size) {
            throw std::out_of_range("a piece beyond the end of the file");
        }
        std::copy(piece.bytes.begin(), piece.bytes.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(piece.offset));
    }
    return bytes;
}

#ifndef _WIN32

bool WriteSparseFile(const std::filesystem::path& path, std::uint64_t size,
                     std::span<const FilePiece> pieces) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    bool written = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    for (const FilePiece& piece : pieces) {
        // A short write counts as failure, and after one failure no further piece is written.
        written = written && ::pwrite(fd, piece.bytes.data(), piece.bytes.size(),
                                      static_cast<off_t>(piece.offset)) ==
                                 static_cast<ssize_t>(piece.bytes.size());
    }
    // close comes first in the condition so that the descriptor is released even when writing
    // failed.
    return ::close(fd) == 0 && written;
}

bool HasHoles(const std::filesystem::path& path) {
#if defined(SEEK_HOLE)
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
    // The end of a file counts as a hole, so a dense file of 4096 bytes reports 4096; only an
    // offset below the size is a real one.
    const bool holes = ::fstat(fd, &info) == 0 && hole >= 0 && hole < info.st_size;
    ::close(fd);
    return holes;
#else
    (void)path;
    return false;
#endif
}

#else

bool WriteSparseFile(const std::filesystem::path&, std::uint64_t, std::span<const FilePiece>) {
    return false;
}

bool HasHoles(const std::filesystem::path&) {
    return false;
}

#endif

}  // namespace zelvan::testing
