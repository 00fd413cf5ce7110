#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/byte_source.h"
#include "recording/recording_layout.h"

namespace zelvan::recording {

// The reading model shared by the header and event readers: fixed-size reads, strictly in
// order. A read that reaches the end stores the bytes that remained at the start of its
// destination and fails the stream for good; every later read stores nothing. Readers decide
// on what their variables hold, not on the stream state.
class RecordingStream {
  public:
    explicit RecordingStream(ByteSource& source);

    bool failed() const { return failed_; }

    // Stores up to dst.size() bytes at the start of dst. Returns how many were stored.
    std::size_t read(std::span<std::byte> dst);
    // Little-endian reads into existing variables: a short read replaces only the low-order
    // bytes it got, exactly as a byte-wise read into the variable's storage would.
    void readU32(std::uint32_t& value);
    void readF64(double& value);
    // Behaves as n one-byte reads whose bytes are dropped, without reading them.
    void skip(std::uint64_t n);

    // One source read fills this much, so that a 16-byte event costs no system call of its own.
    static constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

  private:
    // Refills the empty buffer; false when the source has nothing more.
    bool refill();

    ByteSource& source_;
    bool failed_ = false;
    // On the heap: readers keep a stream on the stack, and 64 KiB frames hurt fuzzers and threads.
    std::unique_ptr<std::byte[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    // The first fill takes the header alone: the level name needs nothing more, and the finish
    // result skips the frame area that follows rather than reading it.
    std::size_t refillSize_ = kHeaderSize;
};

// What both header readers take from the first 32 bytes. Starts zeroed, so that positions no
// read reached end the name.
struct RecordingHeader {
    std::uint32_t frameCount = 0;
    std::array<std::byte, kLevelFileNameSize> levelFileName{};
};

// Reads frameCount, then headerBlock, headerWord and levelFileName all into the start of the
// one name buffer, so that a header cut short leaves the earlier fields' bytes where the later
// ones did not reach.
void ReadHeader(RecordingStream& stream, RecordingHeader& header);

}  // namespace zelvan::recording
