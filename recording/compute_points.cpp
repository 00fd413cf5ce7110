#include "recording/compute_points.h"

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
// Big reads keep the system-call cost far below the cost of reading the bytes; the rule's
// 30-byte reads are only a way of walking the blocks.
constexpr std::size_t kChunkSize = 256 * 1024;
static_assert(kChunkSize >= kBlockSize);

constexpr double kStartFactor = 10.0;
constexpr std::uint32_t kCap = 150;

bool CountsAsScaling(std::uint8_t firstByte) {
    return firstByte > 90 && firstByte < 100;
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
    const auto chunk = std::make_unique_for_overwrite<std::byte[]>(kChunkSize);
    const std::span<std::byte> buffer(chunk.get(), kChunkSize);
    double factor = kStartFactor;
    // Returns false once the factor is settled.
    const auto apply = [&factor](std::byte first) {
        const auto b = std::to_integer<std::uint8_t>(first);
        if (!CountsAsScaling(b)) {
            return true;
        }
        factor = extended::ScaleFactor(b, factor);
        return !IsSettled(factor);
    };

    // A block that starts in one chunk and ends in a later one: its first byte, and how many
    // bytes must still arrive before it is complete.
    bool hasPending = false;
    std::byte pendingFirstByte{};
    std::size_t pendingMissing = 0;
    // Offset in the next chunk at which the next block starts.
    std::size_t nextStart = 0;

    for (;;) {
        const std::size_t got = source.read(buffer);
        if (hasPending) {
            if (got < pendingMissing || !apply(pendingFirstByte)) {
                break;
            }
            hasPending = false;
        }
        std::size_t start = nextStart;
        bool settled = false;
        for (; start + kBlockSize <= got; start += kBlockSize) {
            if (!apply(buffer[start])) {
                settled = true;
                break;
            }
        }
        // A short read is the end of the data or a read error; either ends the scan once the
        // complete blocks it delivered are counted.
        if (settled || got < buffer.size()) {
            break;
        }
        if (start < got) {
            hasPending = true;
            pendingFirstByte = buffer[start];
            pendingMissing = start + kBlockSize - got;
            start += kBlockSize;
        }
        nextStart = start - got;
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
