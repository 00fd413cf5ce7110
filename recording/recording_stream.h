#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/byte_source.h"

namespace zelvan::recording {

// The reading model shared by the header and event readers: fixed-size reads, strictly in
// order. A read that reaches the end stores the bytes that remained at the start of its
// destination and fails the stream for good; every later read stores nothing. Readers decide
// on what their variables hold, not on the stream state.
class RecordingStream {
public:
    explicit RecordingStream(ByteSource& source) : source_(source) {}

    bool failed() const { return failed_; }

    // Stores up to dst.size() bytes at the start of dst. Returns how many were stored.
    std::size_t read(std::span<std::byte> dst);
    // Little-endian reads into existing variables: a short read replaces only the low-order
    // bytes it got, exactly as a byte-wise read into the variable's storage would.
    void readU32(std::uint32_t& value);
    void readF64(double& value);
    // Behaves as n one-byte reads whose bytes are dropped, without reading them.
    void skip(std::uint64_t n);

private:
    // Refills the buffer; false when the source has nothing more.
    bool refill();

    ByteSource& source_;
    bool failed_ = false;
    // Buffered so that a 16-byte event costs no system call of its own.
    static constexpr std::size_t kBufferSize = 64 * 1024;
    std::byte buffer_[kBufferSize];
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

}  // namespace zelvan::recording
