#include "recording/compute_points.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>

#include "platform/read_only_file.h"
#include "recording/extended_arithmetic.h"

namespace zelvan {
namespace {

// Block k starts at offset 30 * k of the file; only complete blocks count.
constexpr std::size_t kBlockSize = 30;
// Blocks whose first bytes are tested together, without a branch per block: in a typical file
// counting blocks are rare, so the walk is one well-predicted branch per group.
constexpr std::size_t kGroupBlocks = 16;
constexpr std::size_t kGroupSize = kGroupBlocks * kBlockSize;
// A whole number of groups (480 KiB), so that every full read ends on a block boundary and no
// block straddles two reads. Each read costs a fixed few microseconds of system call besides its
// copy, so bigger reads pay less; this size still keeps the buffer in a 1 MiB L2 cache between
// the copy into it and the walk. Measured: 240 KiB and 960 KiB reads make the scan some 5%
// slower. The rule's 30-byte reads are only a way of walking the blocks.
constexpr std::size_t kChunkSize = 1024 * kGroupSize;

// The system's copy into a buffer that starts on a cache line is about a fifth faster than into
// one that starts 16 bytes past it, as a plain heap allocation of this size does.
struct alignas(64) Chunk {
    std::array<std::byte, kChunkSize> bytes;
};

constexpr double kStartFactor = 10.0;
constexpr std::uint32_t kCap = 150;

// 1 for the first bytes that make a block count, 91 to 99. The walk over blocks is bound by its
// operations per block: a lookup is two loads and an OR, a range comparison twice as many
// operations.
constexpr std::array<std::uint8_t, 256> kCounting = [] {
    std::array<std::uint8_t, 256> counting{};
    for (std::size_t b = 91; b <= 99; ++b) {
        counting[b] = 1;
    }
    return counting;
}();

std::uint8_t Counting(std::byte firstByte) {
    return kCounting[std::to_integer<std::uint8_t>(firstByte)];
}

// Every scaling is monotone in the factor, so once the largest scaling (by 99) cannot raise the
// factor, no sequence of blocks can raise it above its current value again. That happens only
// among the smallest subnormals: up to 49 times the smallest one, 99/98 of the factor rounds
// back to the factor (and 91/98 does not reach zero either, the factor just gets stuck there).
// Its square is then far below 1, so the score is settled at 0. Infinity stays infinity under
// every scaling, which settles the score at the cap. Either way the rest of the file need not
// be read.
constexpr double kLargestStuckFactor = 49 * std::numeric_limits<double>::denorm_min();

bool IsSettled(double factor) {
    return factor <= kLargestStuckFactor || std::isinf(factor);
}

bool GroupHasCountingBlock(const std::byte* group) {
    unsigned any = 0;
    for (std::size_t i = 0; i < kGroupBlocks; ++i) {
        any |= Counting(group[i * kBlockSize]);
    }
    return any != 0;
}

// Scales `factor` by the counting blocks among blocks [first, last) of `bytes`. False once the
// factor is settled.
bool ApplyBlocks(std::span<const std::byte> bytes, std::size_t first, std::size_t last,
                 double& factor) {
    for (std::size_t block = first; block < last; ++block) {
        const std::byte b = bytes[block * kBlockSize];
        if (Counting(b) != 0) {
            factor = extended::ScaleFactor(std::to_integer<std::uint8_t>(b), factor);
            if (IsSettled(factor)) {
                return false;
            }
        }
    }
    return true;
}

// Scales `factor` by the counting blocks among the complete blocks of `bytes`, which starts on
// a block boundary. False once the factor is settled.
bool ApplyCompleteBlocks(std::span<const std::byte> bytes, double& factor) {
    const std::size_t blocks = bytes.size() / kBlockSize;
    std::size_t block = 0;
    for (; block + kGroupBlocks <= blocks; block += kGroupBlocks) {
        if (GroupHasCountingBlock(&bytes[block * kBlockSize])) [[unlikely]] {
            if (!ApplyBlocks(bytes, block, block + kGroupBlocks, factor)) {
                return false;
            }
        }
    }
    return ApplyBlocks(bytes, block, blocks, factor);
}

std::u16string DecimalText(std::uint32_t value) {
    std::u16string text;
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return text;
}

}  // namespace

std::uint32_t ScoreRecording(ByteSource& source) {
    const auto chunk = std::make_unique_for_overwrite<Chunk>();
    const std::span<std::byte> buffer(chunk->bytes);
    double factor = kStartFactor;
    for (;;) {
        const std::size_t got = source.read(buffer);
        // A short read is the end of the data or a read error; either ends the scan once the
        // complete blocks it delivered are counted. Its incomplete last block never counts.
        if (!ApplyCompleteBlocks(buffer.first(got), factor) || got < buffer.size()) {
            break;
        }
    }
    return extended::TruncatedSquare(factor, kCap);
}

std::u16string ComputePoints(std::u16string_view path, const CodePage& codePage) {
    const auto file = ReadOnlyFile::open(codePage.narrow(path));
    if (!file) {
        return u"0";
    }
    return DecimalText(ScoreRecording(*file));
}

}  // namespace zelvan
