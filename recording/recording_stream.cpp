#include "recording/recording_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zelvan::recording {

namespace {

// Replaces the low-order bytes of `value` by the `count` little-endian bytes in `bytes`,
// leaving the others as they were: what a read that stops early does to a variable's storage.
template <typename Unsigned>
Unsigned ReplaceLowBytes(Unsigned value, std::span<const std::byte> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned shift = static_cast<unsigned>(8 * i);
        const Unsigned mask = static_cast<Unsigned>(Unsigned{0xFF} << shift);
        const Unsigned loaded = static_cast<Unsigned>(
            static_cast<Unsigned>(std::to_integer<unsigned>(bytes[i])) << shift);
        value = static_cast<Unsigned>((value & static_cast<Unsigned>(~mask)) | loaded);
    }
    return value;
}

}  // namespace

RecordingStream::RecordingStream(ByteSource& source)
    : source_(source), buffer_(std::make_unique_for_overwrite<std::byte[]>(kBufferSize)) {}

bool RecordingStream::refill() {
    begin_ = 0;
    end_ = source_.read(std::span<std::byte>(buffer_.get(), refillSize_));
    refillSize_ = kBufferSize;
    return end_ != 0;
}

std::size_t RecordingStream::read(std::span<std::byte> dst) {
    if (failed_) {
        return 0;
    }
    std::size_t stored = 0;
    while (stored < dst.size()) {
        if (begin_ == end_ && !refill()) {
            failed_ = true;
            break;
        }
        const std::size_t count = std::min(dst.size() - stored, end_ - begin_);
        std::memcpy(dst.data() + stored, buffer_.get() + begin_, count);
        begin_ += count;
        stored += count;
    }
    return stored;
}

void RecordingStream::readU32(std::uint32_t& value) {
    std::array<std::byte, 4> bytes{};
    const std::size_t got = read(bytes);
    value = ReplaceLowBytes(value, std::span<const std::byte>(bytes.data(), got));
}

void RecordingStream::readF64(double& value) {
    std::array<std::byte, 8> bytes{};
    const std::size_t got = read(bytes);
    value = std::bit_cast<double>(ReplaceLowBytes(std::bit_cast<std::uint64_t>(value),
                                                  std::span<const std::byte>(bytes.data(), got)));
}

void RecordingStream::skip(std::uint64_t n) {
    if (failed_) {
        return;
    }
    const std::uint64_t buffered = std::min<std::uint64_t>(n, end_ - begin_);
    begin_ += static_cast<std::size_t>(buffered);
    const std::uint64_t rest = n - buffered;
    if (rest != 0 && source_.skip(rest) < rest) {
        failed_ = true;
    }
}

void ReadHeader(RecordingStream& stream, RecordingHeader& header) {
    static_assert(kHeaderBlockSize <= kLevelFileNameSize && kHeaderWordSize <= kLevelFileNameSize);
    stream.readU32(header.frameCount);
    const std::span<std::byte> name(header.levelFileName);
    stream.read(name.first(kHeaderBlockSize));
    stream.read(name.first(kHeaderWordSize));
    stream.read(name.first(kLevelFileNameSize));
}

}  // namespace zelvan::recording
