#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/byte_source.h"
#include "recording/chunk_buffer.h"
#include "recording/recording_layout.h"

namespace zelvan::recording {

// The reading model shared by the header and event readers: fixed-size reads, strictly in
// order. A read that reaches the end stores the bytes that remained at the start of its
// destination and fails the stream for good; every later read stores nothing. Readers decide
// on what their variables hold, not on the stream state.
class RecordingStream {
  public:
    // Reads from the source `bufferSize` bytes at a time. Tests and fuzz targets pass small
    // sizes so that small inputs cross buffer boundaries. A source that holds its bytes in
    // memory is taken whole at once, where they lie: no buffer, no copy.
    explicit RecordingStream(ByteSource& source, std::size_t bufferSize = kBufferSize);

    bool failed() const { return failed_; }

    // Stores up to dst.size() bytes at the start of dst. Returns how many were stored.
    std::size_t read(std::span<std::byte> dst);
    // Little-endian reads into existing variables: a short read replaces only the low-order
    // bytes it got, exactly as a byte-wise read into the variable's storage would.
    void readU32(std::uint32_t& value);
    void readF64(double& value);
    // Behaves as n one-byte reads whose bytes are dropped, without reading them. Returns how
    // many of them the data held.
    std::uint64_t skip(std::uint64_t n);

    // For scans that walk records where they lie: the bytes buffered and not yet read, and
    // reading them in place.
    std::span<const std::byte> buffered() const { return window_.subspan(begin_, end_ - begin_); }
    void consume(std::size_t n) { begin_ += n; }
    // With fewer than kCarry bytes buffered: keeps them, now just before the start of the
    // buffer, and reads the next buffer-full behind them, so that a record cut by the end of a
    // read comes out whole. Nothing coming is not a failure yet; the read that finds nothing is.
    void fill();
    // How many of the bytes after the buffered ones are known zeros (a hole), so that a scan
    // can step over them with skip() and apply them at once.
    std::uint64_t zerosAhead();
    static constexpr std::size_t kCarry = kEventSize;

    // One source read fills this much: the system call then costs little beside the copy, and
    // the buffer still stays in cache between the copy into it and the walk over it.
    static constexpr std::size_t kBufferSize = std::size_t{480} * 1024;

  private:
    // Refills the empty buffer; false when the source has nothing more.
    bool refill();

    ByteSource& source_;
    bool failed_ = false;
    // None when the source holds its bytes in memory.
    std::optional<ChunkBuffer> buffer_;
    // Where the buffered bytes lie: the buffer, or the source's memory.
    std::span<const std::byte> window_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    // The first fill takes the header alone: the level name needs nothing more, and the finish
    // result skips the frame area that follows rather than reading it.
    std::size_t refillSize_ = 0;
};

// Replaces the low-order bytes of `value` by the `bytes.size()` little-endian bytes in `bytes`,
// leaving the others as they were: what a read that stops early does to a variable's storage.
template <typename Unsigned>
Unsigned ReplaceLowBytes(Unsigned value, std::span<const std::byte> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned shift = static_cast<unsigned>(8 * i);
        const auto mask = static_cast<Unsigned>(Unsigned{0xFF} << shift);
        const auto loaded = static_cast<Unsigned>(std::to_integer<Unsigned>(bytes[i]) << shift);
        value = static_cast<Unsigned>((value & static_cast<Unsigned>(~mask)) | loaded);
    }
    return value;
}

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
