#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/byte_source.h"
#include "platform/file_identity.h"

namespace zelvan {

// A file opened for reading only, untranslated. Opening succeeds only for a regular file (after
// links) on a file system that stores data: a folder, device, FIFO or socket, and any file of a
// kernel's pseudo file system (procfs, sysfs and the like, whose "files" are views of kernel
// state that reading may change), count as files that cannot be opened, so a reader can never
// block on one or use one up. Closing errors are ignored.
//
// The data ends at the size the file had when it was opened: a file that another program keeps
// extending cannot keep a reader busy. A file cut short while open ends where it now ends.
class ReadOnlyFile final : public RewindableSource {
  public:
    // The system's own handle: a file descriptor, or a Windows HANDLE.
#ifdef _WIN32
    using Handle = void*;
#else
    using Handle = int;
#endif

    // What one opening gave: the file, or why there is none.
    struct Opening {
        std::unique_ptr<ReadOnlyFile> file;
        // False when the path names something that is there but is no regular file storing
        // data (see above); `whyNot` then says "not a regular file".
        bool regular = true;
        // The system's reason when there is no file; empty when it gives none.
        std::string whyNot;
    };

    // nullptr when `path` names no regular file that can be opened for reading. The file is
    // opened by the name as the user spelt it (see ToSystemPath), never by a code page's form
    // of it, which may name another file or none.
    static std::unique_ptr<ReadOnlyFile> open(std::u16string_view path);
    // The same, and the reason when it fails, from that one opening: asking again later could
    // find another file.
    static Opening openSayingWhy(std::u16string_view path);

    // The system's reason why `path` cannot be opened for reading, asked again after an open()
    // failed, for a message; empty when it can be opened now or the system gives none.
    static std::string whyNotOpened(std::u16string_view path);

    // Takes over `handle`, which the caller opened for reading and found to be a regular file
    // that stores data, of `size` bytes and `identity` then; closes it even when this fails.
    static std::unique_ptr<ReadOnlyFile> adopt(Handle handle, std::uint64_t size,
                                               FileIdentity identity);

    // The size the file had when it was opened, where its data ends.
    std::uint64_t size() const {
        return sizeAtOpening_;
    }
    // Which file was opened, whatever its name has become since.
    const FileIdentity& identity() const {
        return identity_;
    }

    ~ReadOnlyFile() override;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    std::size_t read(std::span<std::byte> dst) override;
    std::uint64_t skip(std::uint64_t n) override;
    // Holes as the file system reports them, where it can; none on systems that cannot tell.
    std::uint64_t zerosAhead() override;
    // Reads go by the position kept here, so starting over asks nothing of the system.
    void rewind() override {
        position_ = 0;
    }

  private:
    ReadOnlyFile(Handle handle, std::uint64_t sizeAtOpening, FileIdentity identity)
        : handle_(handle), sizeAtOpening_(sizeAtOpening), identity_(identity) {}
    // Closes a handle that no file took over.
    static void close(Handle handle);
    // What remains before the size at opening.
    std::uint64_t remaining() const {
        return position_ < sizeAtOpening_ ? sizeAtOpening_ - position_ : 0;
    }

    Handle handle_;
    std::uint64_t sizeAtOpening_;
    FileIdentity identity_;
    // Kept here rather than asked of the system, so that reads need no seek.
    std::uint64_t position_ = 0;
    // Up to here the data is known to hold no hole, so that a dense file asks the system about
    // holes once rather than before every read.
    std::uint64_t knownDataEnd_ = 0;
};

}  // namespace zelvan
