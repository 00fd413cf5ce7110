/*
 * Wraps an in-memory source and lays zeros over the ranges listed as holes. Reading and skipping
 * both advance position_ by what the inner source really delivered, which keeps the hole offsets
 * in step with it.
 */
#include "tests/support/holed_memory_source.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zelvan::testing {

HoledMemorySource::HoledMemorySource(std::span<const std::byte> bytes, std::vector<ByteRange> holes)
    : bytes_(bytes), size_(bytes.size()), holes_(std::move(holes)) {}

std::size_t HoledMemorySource::read(std::span<std::byte> dst) {
    const std::size_t n = bytes_.read(dst);
    for (const ByteRange& hole : holes_) {
        const std::uint64_t begin = std::max(hole.offset, position_);
        const std::uint64_t end = std::min(hole.offset + hole.length, position_ + n);
        if (begin < end) {
            std::memset(dst.data() + (begin - position_), 0, static_cast<std::size_t>(end - begin));
        }
    }
    // Moved only after the loop, which places holes in dst relative to the old position.
    position_ += n;
    return n;
}

std::uint64_t HoledMemorySource::skip(std::uint64_t n) {
    const std::uint64_t skipped = bytes_.skip(n);
    position_ += skipped;
    return skipped;
}

std::uint64_t HoledMemorySource::zerosAhead() {
    for (const ByteRange& hole : holes_) {
        // A hole may run past the data: with 100 bytes, a hole at 90 of length 20 has 5 zeros
        // ahead at position 95.
        const std::uint64_t end = std::min(hole.offset + hole.length, size_);
        if (hole.offset <= position_ && position_ < end) {
            return end - position_;
        }
    }
    return 0;
}

}  // namespace zelvan::testing
