#include "recording/recording_stream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/holed_memory_source.h"

namespace zelvan::recording {
namespace {

// Offsets 0, 1 and 2 give 7, 138 and 18. The pattern repeats only every 251 offsets, a prime, and
// no value recurs within that span, so data shifted by a power of two never matches.
std::uint8_t PatternByte(std::uint64_t offset) {
    return static_cast<std::uint8_t>((offset * 131 + 7) % 251);
}

// A source of `size` pattern bytes that exist only as a formula, so that its size can be huge,
// and that counts what the stream asks of it.
class PatternSource final : public ByteSource {
  public:
    explicit PatternSource(std::uint64_t size) : size_(size) {}

    std::size_t read(std::span<std::byte> dst) override {
        ++reads;
        // position_ never passes size_, so the subtraction cannot wrap. At the end it gives 0, and
        // the read stores nothing and returns 0.
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(dst.size(), size_ - position_));
        for (std::size_t i = 0; i < count; ++i) {
            dst[i] = std::byte{PatternByte(position_ + i)};
        }
        position_ += count;
        bytesDelivered += count;
        return count;
    }
    std::uint64_t skip(std::uint64_t n) override {
        ++skips;
        const std::uint64_t count = std::min(n, size_ - position_);
        // Moves on without touching bytesDelivered, which lets the tests tell skipped bytes from
        // read ones.
        position_ += count;
        return count;
    }

    int reads = 0;
    int skips = 0;
    std::uint64_t bytesDelivered = 0;

  private:
    std::uint64_t size_;
    std::uint64_t position_ = 0;
};

// The stream takes bytes held in memory where they lie and reads any other source through its
// buffer; either way a read must store the same bytes and fail at the same point.
std::unique_ptr<ByteSource> SourceOf(std::span<const std::byte> bytes, bool held) {
    if (held) {
        return std::make_unique<MemoryByteSource>(bytes);
    }
    return std::make_unique<testing::HoledMemorySource>(bytes, std::vector<testing::ByteRange>{});
}

const char* SourceKind(bool held) {
    return held ? "held in memory" : "read";
}

TEST(RecordingStream, LoadsLittleEndianAndAShortReadReplacesOnlyTheLowOrderBytes) {
    // Sentinels whose bytes all differ show which bytes a read replaced.
    const std::uint32_t u32Sentinel = 0xA1B2C3D4u;
    const std::uint64_t f64Sentinel = 0xA1B2C3D4E5F60718u;
    const struct {
        std::vector<std::uint8_t> file;
        std::uint32_t u32;
        std::uint64_t f64Bits;
    } cases[] = {
        {{0x01, 0x02, 0x03, 0x04, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18},
         0x04030201u,
         0x1817161514131211u},
        {{0x01, 0x02, 0x03}, 0xA1030201u, f64Sentinel},
        {{0x01}, 0xA1B2C301u, f64Sentinel},
        {{}, u32Sentinel, f64Sentinel},
        {{0x01, 0x02, 0x03, 0x04, 0x11, 0x12, 0x13}, 0x04030201u, 0xA1B2C3D4E5131211u},
    };
    for (const auto& c : cases) {
        for (const bool held : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << c.file.size() << "-byte file, " << SourceKind(held));
            const std::unique_ptr<ByteSource> source =
                SourceOf(std::as_bytes(std::span(c.file)), held);
            RecordingStream stream(*source);
            std::uint32_t u32 = u32Sentinel;
            double f64 = std::bit_cast<double>(f64Sentinel);
            stream.readU32(u32);
            stream.readF64(f64);
            EXPECT_EQ(u32, c.u32);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(f64), c.f64Bits);
            EXPECT_EQ(stream.failed(), c.file.size() < 12);
        }
    }
}

TEST(RecordingStream, AReadThatReachesTheEndFailsTheStreamForGood) {
    const std::array<std::uint8_t, 6> file{1, 2, 3, 4, 5, 6};
    for (const bool held : {false, true}) {
        SCOPED_TRACE(SourceKind(held));
        const std::unique_ptr<ByteSource> source = SourceOf(std::as_bytes(std::span(file)), held);
        RecordingStream stream(*source);

        std::array<std::byte, 4> dst{};
        EXPECT_EQ(stream.read(dst), 4u);
        EXPECT_FALSE(stream.failed());

        dst.fill(std::byte{0xEE});
        EXPECT_EQ(stream.read(dst), 2u);
        EXPECT_TRUE(stream.failed());
        EXPECT_EQ(dst, (std::array{std::byte{5}, std::byte{6}, std::byte{0xEE}, std::byte{0xEE}}));

        // Nothing more is stored, and skipping nothing does not revive the stream.
        stream.skip(0);
        dst.fill(std::byte{0x77});
        EXPECT_EQ(stream.read(dst), 0u);
        EXPECT_EQ(dst,
                  (std::array{std::byte{0x77}, std::byte{0x77}, std::byte{0x77}, std::byte{0x77}}));
        EXPECT_TRUE(stream.failed());
    }
}

TEST(RecordingStream, ReadingExactlyToTheEndKeepsTheStreamGoodUntilTheNextRead) {
    const std::array<std::uint8_t, 4> file{1, 2, 3, 4};
    for (const bool held : {false, true}) {
        SCOPED_TRACE(SourceKind(held));
        const std::unique_ptr<ByteSource> source = SourceOf(std::as_bytes(std::span(file)), held);
        RecordingStream stream(*source);
        std::uint32_t value = 0;
        stream.readU32(value);
        EXPECT_FALSE(stream.failed());
        std::array<std::byte, 1> more{};
        EXPECT_EQ(stream.read(more), 0u);
        EXPECT_TRUE(stream.failed());
    }
}

// Skipping over bytes held in memory acts as over bytes read: to exactly the end keeps the
// stream good, past it fails the stream, and within them the next read finds the byte after.
TEST(RecordingStream, SkipOverHeldBytesActsAsOverReadOnes) {
    std::vector<std::uint8_t> file(100);
    for (std::size_t i = 0; i < file.size(); ++i) {
        file[i] = PatternByte(i);
    }
    const struct {
        std::uint64_t skip;
        bool failedAfterSkip;
    } cases[] = {{0, false},  {10, false}, {98, false},
                 {99, false}, {100, true}, {1ULL << 40, true}};
    for (const auto& c : cases) {
        for (const bool held : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "skip " << c.skip << ", " << SourceKind(held));
            const std::unique_ptr<ByteSource> source =
                SourceOf(std::as_bytes(std::span(file)), held);
            RecordingStream stream(*source, 16);
            std::array<std::byte, 1> first{};
            ASSERT_EQ(stream.read(first), 1u);
            EXPECT_EQ(stream.skip(c.skip), std::min<std::uint64_t>(c.skip, 99));
            EXPECT_EQ(stream.failed(), c.failedAfterSkip);
            std::array<std::byte, 1> next{std::byte{0xEE}};
            const bool more = 1 + c.skip < file.size();
            EXPECT_EQ(stream.read(next), more ? 1u : 0u);
            EXPECT_EQ(next[0], more ? std::byte{PatternByte(1 + c.skip)} : std::byte{0xEE});
            EXPECT_TRUE(more || stream.failed());
        }
    }
}

TEST(RecordingStream, SkipActsAsOneByteReadsWithoutDeliveringTheBytes) {
    // Three whole buffers and a partial one, so that a skip can end in buffered data, in a later
    // buffer or past the end.
    const std::uint64_t size = 3 * RecordingStream::kBufferSize + 100;
    const struct {
        const char* name;
        std::uint64_t skip;
        bool failedAfterSkip;
    } cases[] = {
        {"inside the buffered bytes", 10, false},
        {"past the buffered bytes", 2 * RecordingStream::kBufferSize + 5, false},
        {"to exactly the end", size - 1, false},
        {"one past the end", size, true},
        {"far past the end", std::uint64_t{1} << 40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatternSource source(size);
        RecordingStream stream(source);
        std::array<std::byte, 1> first{};
        ASSERT_EQ(stream.read(first), 1u);
        stream.skip(c.skip);
        EXPECT_EQ(stream.failed(), c.failedAfterSkip);

        std::array<std::byte, 3> next{std::byte{0xEE}, std::byte{0xEE}, std::byte{0xEE}};
        const std::size_t got = stream.read(next);
        // One byte was read before the skip, so a skip of size - 1 lands exactly on the end: the
        // stream is still good, yet the next read gets 0 bytes. A skip of size would need one byte
        // more than there is and fails.
        const std::uint64_t at = 1 + c.skip;
        const std::uint64_t expectedGot = at >= size ? 0 : std::min<std::uint64_t>(3, size - at);
        ASSERT_EQ(got, expectedGot);
        for (std::size_t i = 0; i < got; ++i) {
            EXPECT_EQ(next[i], std::byte{PatternByte(at + i)}) << "byte " << i;
        }
        // A skip is never paid for by delivering the skipped bytes.
        EXPECT_LE(source.bytesDelivered, 2 * RecordingStream::kBufferSize);
    }
}

TEST(RecordingStream, AsksTheSourceOncePerBufferNotOncePerField) {
    const std::uint64_t size = 16 * RecordingStream::kBufferSize;
    PatternSource source(size);
    RecordingStream stream(source);
    std::uint64_t offset = 0;
    bool allMatch = true;
    // 12-byte reads straddle every buffer boundary at some point.
    std::array<std::byte, 12> record{};
    // Ends at the first short read. Up to 11 leftover bytes are then not compared, which is why
    // offset is expected to stop at the last whole record.
    while (stream.read(record) == record.size()) {
        for (std::size_t i = 0; i < record.size(); ++i) {
            allMatch = allMatch && record[i] == std::byte{PatternByte(offset + i)};
        }
        offset += record.size();
    }
    EXPECT_TRUE(allMatch);
    EXPECT_EQ(offset, size - size % record.size());
    // The header alone, 16 full buffers, then the read that finds the end.
    EXPECT_EQ(source.reads, 18);
}

// The level name needs the header and nothing more, and the finish result skips the frame
// area that follows it, so the first fill must not read ahead into the frames.
TEST(RecordingStream, ReadingTheHeaderTakesOnlyTheHeaderFromTheSource) {
    PatternSource source(16 * RecordingStream::kBufferSize);
    RecordingStream stream(source);
    RecordingHeader header;
    ReadHeader(stream, header);
    EXPECT_EQ(source.bytesDelivered, kHeaderSize);
    // The skip is longer than a buffer, yet the delivered count must stay put: the frames are
    // passed over without being read.
    stream.skip(4 * RecordingStream::kBufferSize);
    EXPECT_EQ(source.bytesDelivered, kHeaderSize);
}

}  // namespace
}  // namespace zelvan::recording
