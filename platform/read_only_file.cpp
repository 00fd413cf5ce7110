/*
 * Derives the short forms of opening from the one that also gives a reason, and ties a system
 * handle's life to its object.
 */
#include "platform/read_only_file.h"

namespace zelvan {

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::open(std::u16string_view path) {
    return openSayingWhy(path).file;
}

std::string ReadOnlyFile::whyNotOpened(std::u16string_view path) {
    return openSayingWhy(path).whyNot;
}

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::adopt(Handle handle, std::uint64_t size,
                                                  FileIdentity identity) {
    try {
        return std::unique_ptr<ReadOnlyFile>(  // NOLINT: private constructor
            new ReadOnlyFile(handle, size, identity));
    } catch (...) {
        // No object exists here whose destructor would close the handle.
        close(handle);
        throw;
    }
}

ReadOnlyFile::~ReadOnlyFile() {
    close(handle_);
}

}  // namespace zelvan
