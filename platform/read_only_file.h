#pragma once

#include <memory>
#include <string_view>

#include "platform/byte_source.h"

namespace zelvan {

// A file opened for reading only, untranslated. Opening succeeds only for a regular file (after
// links): a folder, device, FIFO or socket counts as a file that cannot be opened, so a reader
// can never block on one. Closing errors are ignored.
class ReadOnlyFile final : public ByteSource {
  public:
    // nullptr when `path8` names no regular file that can be opened for reading. A path with
    // a zero byte names no file.
    static std::unique_ptr<ReadOnlyFile> open(std::string_view path8);

    ~ReadOnlyFile() override;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    std::size_t read(std::span<std::byte> dst) override;
    std::uint64_t skip(std::uint64_t n) override;

  private:
    // The system's own handle, kept opaque so that no caller needs the system's headers.
#ifdef _WIN32
    using Handle = void*;
#else
    using Handle = int;
#endif
    explicit ReadOnlyFile(Handle handle) : handle_(handle) {}
    Handle handle_;
};

}  // namespace zelvan
