#include "recording/compute_points.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "recording/chunk_buffer.h"
#include "recording/extended_arithmetic.h"

namespace zelvan {
namespace {

// Block k starts at offset 30 * k of the file; only complete blocks count.
constexpr std::size_t kBlockSize = 30;
// Blocks whose first bytes are tested together, as the bits of one mask: the walk then costs a
// few operations per block and visits only the counting blocks, with no branch per block that
// the data could make hard to predict (random frame bytes make a sixteenth or so count).
constexpr std::size_t kGroupBlocks = 64;
static_assert(kPointsChunkSize % (kGroupBlocks * kBlockSize) == 0,
              "full reads end on a group boundary");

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

// The counting blocks among the `count` blocks at `group`, as bits from the lowest.
template <std::size_t kCount>
std::uint64_t CountingMask(const std::byte* group) {
    std::uint64_t counting[4] = {};
    for (std::size_t i = 0; i < kCount; i += 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            counting[k] |= std::uint64_t{Counting(group[(i + k) * kBlockSize])} << (i + k);
        }
    }
    return (counting[0] | counting[1]) | (counting[2] | counting[3]);
}

std::uint64_t CountingMask(const std::byte* group, std::size_t count) {
    std::uint64_t counting = 0;
    for (std::size_t i = 0; i < count; ++i) {
        counting |= std::uint64_t{Counting(group[i * kBlockSize])} << i;
    }
    return counting;
}

// Scales `factor` by the blocks at `group` whose bits are set in `counting`. False once the
// factor is settled.
bool ApplyCounting(const std::byte* group, std::uint64_t counting, double& factor) {
    for (; counting != 0; counting &= counting - 1) {
        const auto block = static_cast<std::size_t>(std::countr_zero(counting));
        factor =
            extended::ScaleFactor(std::to_integer<std::uint8_t>(group[block * kBlockSize]), factor);
        if (IsSettled(factor)) {
            return false;
        }
    }
    return true;
}

// Scales `factor` by the counting blocks among the complete blocks of `bytes`, which starts on
// a block boundary. False once the factor is settled.
bool ApplyCompleteBlocks(std::span<const std::byte> bytes, double& factor) {
    const std::size_t blocks = bytes.size() / kBlockSize;
    std::size_t first = 0;
    for (; first + kGroupBlocks <= blocks; first += kGroupBlocks) {
        const std::byte* group = bytes.data() + first * kBlockSize;
        if (!ApplyCounting(group, CountingMask<kGroupBlocks>(group), factor)) {
            return false;
        }
    }
    const std::byte* rest = bytes.data() + first * kBlockSize;
    return ApplyCounting(rest, CountingMask(rest, blocks - first), factor);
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

std::uint32_t ScoreRecording(ByteSource& source, std::size_t chunkSize) {
    if (const std::optional<std::span<const std::byte>> held = source.heldBytes()) {
        // Walked where they lie; a memory source has no holes, and its end ends the scan.
        double factor = kStartFactor;
        ApplyCompleteBlocks(*held, factor);
        source.skip(held->size());
        return extended::TruncatedSquare(factor, kCap);
    }
    const recording::ChunkBuffer chunk(std::max(chunkSize, kBlockSize));
    const std::span<std::byte> buffer = chunk.bytes();
    double factor = kStartFactor;
    // The buffer always starts at a block's first byte. Between rounds it holds the `carried`
    // bytes of the block that the last read or hole ended inside, which is not yet complete.
    std::size_t carried = 0;
    for (;;) {
        if (const std::uint64_t zeros = source.zerosAhead(); zeros != 0) {
            // A hole reads as zeros: every block that starts in it has the first byte 0 and never
            // counts, so only the block it cuts into, started before it, needs its bytes.
            const std::uint64_t skipped = source.skip(zeros);
            if (carried + skipped >= kBlockSize) {
                if (carried != 0 && !ApplyCompleteBlocks(buffer.first(kBlockSize), factor)) {
                    break;
                }
                carried = static_cast<std::size_t>((carried + skipped) % kBlockSize);
                std::fill_n(buffer.begin(), carried, std::byte{0});
            } else {
                std::fill_n(buffer.begin() + static_cast<std::ptrdiff_t>(carried), skipped,
                            std::byte{0});
                carried += static_cast<std::size_t>(skipped);
            }
            if (skipped < zeros) {
                break;  // the file was cut short under the hole
            }
            continue;
        }
        const std::size_t wanted = buffer.size() - carried;
        const std::size_t got = source.read(buffer.subspan(carried, wanted));
        const std::size_t held = carried + got;
        // A short read is the end of the data or a read error; either ends the scan once the
        // complete blocks it delivered are counted. Its incomplete last block never counts.
        if (!ApplyCompleteBlocks(buffer.first(held), factor) || got < wanted) {
            break;
        }
        carried = held % kBlockSize;
        std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(held - carried), carried,
                    buffer.begin());
    }
    return extended::TruncatedSquare(factor, kCap);
}

std::u16string ComputePoints(std::u16string_view path) {
    return DecimalText(TryComputePoints(path).value);
}

FileReading<std::uint32_t> TryComputePoints(std::u16string_view path) {
    return OpenAndRead(path, [](ByteSource& file) { return ScoreRecording(file); });
}

}  // namespace zelvan
