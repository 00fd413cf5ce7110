#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/byte_source.h"
#include "platform/read_only_file.h"

namespace zelvan {

// What a reader took from a file, and whether the file could be opened at all: the value alone
// cannot tell a file that cannot be opened from one that holds what stands in for it (an empty
// name, the empty result, a score of 0).
template <typename Value>
struct FileReading {
    Value value{};
    bool opened = false;
};

// Opens the file by the name as spelt, for reading only, hands it to `read` and closes it. A file
// that cannot be opened reads as the value-initialised value, which is every reader's stand-in.
template <typename Read>
auto OpenAndRead(std::u16string_view path, Read&& read)
    -> FileReading<std::invoke_result_t<Read&, ByteSource&>> {
    const std::unique_ptr<ReadOnlyFile> file = ReadOnlyFile::open(path);
    if (!file) {
        return {};
    }
    return {read(*file), true};
}

}  // namespace zelvan
