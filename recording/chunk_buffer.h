#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace zelvan::recording {

// A read buffer on the heap whose start lies on a cache line: the system's copy into such a
// buffer is about a fifth faster than into one that starts 16 bytes past it, as a plain heap
// allocation of a few hundred KiB does. On the heap, because readers keep their state on the
// stack, and frames of hundreds of KiB hurt fuzzers and threads.
//
// `before` bytes in front of that start are part of the buffer too: a scan that carries the
// unfinished record of one read over to the next puts it there, so that the next read still
// lands on a cache line.
class ChunkBuffer {
  public:
    explicit ChunkBuffer(std::size_t size, std::size_t before = 0)
        : storage_(std::make_unique_for_overwrite<std::byte[]>(before + size + kCacheLine - 1)) {
        void* start = storage_.get() + before;
        std::size_t space = size + kCacheLine - 1;
        auto* aligned = static_cast<std::byte*>(std::align(kCacheLine, size, start, space));
        bytes_ = std::span(aligned - before, before + size);
    }

    // The `before` bytes, then the ones whose start lies on a cache line.
    std::span<std::byte> bytes() const { return bytes_; }

  private:
    static constexpr std::size_t kCacheLine = 64;
    std::unique_ptr<std::byte[]> storage_;
    std::span<std::byte> bytes_;
};

}  // namespace zelvan::recording
