/*
 * Reads and skips share one position that never passes the end, so the subtraction giving what is
 * left cannot wrap.
 */
#include "platform/byte_source.h"

#include <algorithm>
#include <cstring>

namespace zelvan {

std::size_t MemoryByteSource::read(std::span<std::byte> dst) {
    const std::size_t n = std::min(dst.size(), bytes_.size() - position_);
    // An empty span may hold a null pointer, which memcpy must not get.
    if (n != 0) {
        std::memcpy(dst.data(), bytes_.data() + position_, n);
    }
    position_ += n;
    return n;
}

std::uint64_t MemoryByteSource::skip(std::uint64_t n) {
    const std::uint64_t skipped = std::min<std::uint64_t>(n, bytes_.size() - position_);
    position_ += static_cast<std::size_t>(skipped);
    return skipped;
}

}  // namespace zelvan
