#include "platform/byte_source.h"

#include <algorithm>
#include <cstring>

namespace zelvan {

std::size_t MemoryByteSource::read(std::span<std::byte> dst) {
    const std::size_t n = std::min(dst.size(), bytes_.size() - position_);
    if (n != 0) {
        std::memcpy(dst.data(), bytes_.data() + position_, n);
    }
    for (const ByteRange& hole : holes_) {
        const std::uint64_t begin = std::max<std::uint64_t>(hole.offset, position_);
        const std::uint64_t end = std::min<std::uint64_t>(hole.offset + hole.length, position_ + n);
        if (begin < end) {
            std::memset(dst.data() + (begin - position_), 0, static_cast<std::size_t>(end - begin));
        }
    }
    position_ += n;
    return n;
}

std::uint64_t MemoryByteSource::skip(std::uint64_t n) {
    const std::uint64_t skipped = std::min<std::uint64_t>(n, bytes_.size() - position_);
    position_ += static_cast<std::size_t>(skipped);
    return skipped;
}

std::uint64_t MemoryByteSource::zerosAhead() {
    for (const ByteRange& hole : holes_) {
        const std::uint64_t end = std::min<std::uint64_t>(hole.offset + hole.length, bytes_.size());
        if (hole.offset <= position_ && position_ < end) {
            return end - position_;
        }
    }
    return 0;
}

}  // namespace zelvan
