/*
 * Serves reads and skips from a window of bytes, which is either the source's own memory or a
 * chunk buffer refilled on demand. The unread bytes lie between begin_ and end_, and running out
 * sets failed_, which is never cleared. A scan that walks records in place calls fill() to keep a
 * cut record whole across refills.
 */
#include "recording/recording_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zelvan::recording {

RecordingStream::RecordingStream(ByteSource& source, std::size_t bufferSize) : source_(source) {
    if (const std::optional<std::span<const std::byte>> held = source.heldBytes()) {
        // As if one read had got them all: the source is left at its end.
        window_ = *held;
        end_ = held->size();
        source_.skip(end_);
        return;
    }
    // At least one byte of room, since a zero-length source read would look like the end of the
    // data.
    buffer_.emplace(std::max<std::size_t>(bufferSize, 1), kCarry);
    window_ = buffer_->bytes();
    begin_ = kCarry;
    end_ = kCarry;
    refillSize_ = std::min(kHeaderSize, window_.size() - kCarry);
}

bool RecordingStream::refill() {
    if (!buffer_) {
        return false;
    }
    begin_ = kCarry;
    end_ = kCarry + source_.read(buffer_->bytes().subspan(kCarry, refillSize_));
    // Only the first refill is limited to the header; later ones use all the space behind the
    // carry area.
    refillSize_ = window_.size() - kCarry;
    return end_ != begin_;
}

void RecordingStream::fill() {
    const std::size_t kept = end_ - begin_;
    if (failed_ || kept >= kCarry || !buffer_) {
        return;
    }
    const std::span<std::byte> bytes = buffer_->bytes();
    std::memmove(bytes.data() + kCarry - kept, bytes.data() + begin_, kept);
    refill();
    // refill() has set begin_ to kCarry, so this must come after it. With 5 bytes kept, begin_
    // becomes kCarry - 5, where they were moved.
    begin_ = kCarry - kept;
}

std::uint64_t RecordingStream::zerosAhead() {
    return failed_ ? 0 : source_.zerosAhead();
}

std::size_t RecordingStream::read(std::span<std::byte> dst) {
    if (failed_) {
        return 0;
    }
    std::size_t stored = 0;
    while (stored < dst.size()) {
        if (begin_ == end_ && !refill()) {
            // Reached only while dst still wants bytes, so a read that ends exactly at the last
            // byte does not fail.
            failed_ = true;
            break;
        }
        const std::size_t count = std::min(dst.size() - stored, end_ - begin_);
        std::memcpy(dst.data() + stored, window_.data() + begin_, count);
        begin_ += count;
        stored += count;
    }
    return stored;
}

void RecordingStream::readU32(std::uint32_t& value) {
    std::array<std::byte, 4> bytes{};
    const std::size_t got = read(bytes);
    // With value 0x11223344 and only AA BB read, the result is 0x1122BBAA.
    value = ReplaceLowBytes(value, std::span<const std::byte>(bytes.data(), got));
}

void RecordingStream::readF64(double& value) {
    std::array<std::byte, 8> bytes{};
    const std::size_t got = read(bytes);
    value = std::bit_cast<double>(ReplaceLowBytes(std::bit_cast<std::uint64_t>(value),
                                                  std::span<const std::byte>(bytes.data(), got)));
}

std::uint64_t RecordingStream::skip(std::uint64_t n) {
    if (failed_) {
        return 0;
    }
    const std::uint64_t buffered = std::min<std::uint64_t>(n, end_ - begin_);
    begin_ += static_cast<std::size_t>(buffered);
    const std::uint64_t rest = n - buffered;
    if (rest == 0) {
        return n;
    }
    // The window is empty by now, so the source can move on directly. With 10 bytes buffered,
    // skip(25) asks it for 15; if it has 4, the result is 14 and the stream fails.
    const std::uint64_t skipped = source_.skip(rest);
    failed_ = skipped < rest;
    return buffered + skipped;
}

void ReadHeader(RecordingStream& stream, RecordingHeader& header) {
    // first(n) is undefined for n beyond the span's size.
    static_assert(kHeaderBlockSize <= kLevelFileNameSize && kHeaderWordSize <= kLevelFileNameSize);
    stream.readU32(header.frameCount);
    const std::span<std::byte> name(header.levelFileName);
    stream.read(name.first(kHeaderBlockSize));
    stream.read(name.first(kHeaderWordSize));
    stream.read(name.first(kLevelFileNameSize));
}

}  // namespace zelvan::recording
