/*
 * Decodes a recording through one cursor that fails for good at the first short read, then turns
 * its event list into a finish time, a count or an empty result. ReferenceFinishResult reads the
 * header first, because the cursor only moves forward, and shares ScanPlainly with ReferenceScan,
 * which starts straight at the events. Buffers keep their old bytes when a read falls short, and
 * the results for truncated input depend on that. ReferenceScore works apart from the stream, over
 * 30-byte blocks.
 */
#include "tests/support/reference_readers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <string>

#include "recording/extended_arithmetic.h"
#include "recording/read_finish_result.h"

namespace zelvan::testing {
namespace {

// Reads of n bytes that store what remains and fail the stream when fewer than n remain.
class PlainStream {
  public:
    explicit PlainStream(std::span<const std::byte> file) : file_(file) {}

    bool failed() const { return failed_; }
    // Stores what it got at the start of `into`.
    void read(std::span<std::byte> into) {
        if (failed_) {
            return;
        }
        // position_ never passes the file's end, so this subtraction cannot wrap. A short read
        // still copies what is left: with 3 bytes remaining, a 4-byte read replaces three and
        // keeps the old fourth.
        const std::size_t count = std::min(into.size(), file_.size() - position_);
        std::copy_n(file_.begin() + static_cast<std::ptrdiff_t>(position_), count, into.begin());
        position_ += count;
        failed_ = count < into.size();
    }
    void skip(std::uint64_t n) {
        if (failed_) {
            return;
        }
        // Comparing with the remainder, rather than adding n to position_ first, keeps a huge n
        // from overflowing.
        if (n > file_.size() - position_) {
            position_ = file_.size();
            failed_ = true;
        } else {
            position_ += static_cast<std::size_t>(n);
        }
    }

  private:
    std::span<const std::byte> file_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

template <typename Unsigned, std::size_t n>
Unsigned LittleEndian(const std::array<std::byte, n>& bytes) {
    Unsigned value = 0;
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
        value |= static_cast<Unsigned>(std::to_integer<Unsigned>(bytes[i]) << (8 * i));
    }
    return value;
}

// The event rule, one event after another, each read as three fixed-size reads.
recording::EventScan ScanPlainly(PlainStream& stream, std::uint32_t eventCount) {
    std::array<std::byte, 8> time{};
    std::array<std::byte, 4> detail{};
    // Starts as a nonzero type, so a stream that ends before any type is read counts no type-zero
    // event.
    std::array<std::byte, 4> type{std::byte{0xFF}, std::byte{0xFF}, std::byte{0xFF},
                                  std::byte{0xFF}};
    recording::EventScan scan;
    double& finishTime = scan.finishTime;
    std::int64_t& typeZeroCount = scan.typeZeroCount;
    for (std::uint32_t done = 0; done < eventCount; ++done) {
        const bool readNothing = stream.failed();
        stream.read(time);
        stream.read(detail);
        stream.read(type);
        const double t = std::bit_cast<double>(LittleEndian<std::uint64_t>(time));
        const bool typeZero = LittleEndian<std::uint32_t>(type) == 0;
        if (typeZero) {
            finishTime = t;
            ++typeZeroCount;
        }
        // A finish time lasts only while later events carry the same time. A NaN differs even from
        // itself, so it ends as -1 too.
        if (t != finishTime) {
            finishTime = -1.0;
        }
        if (readNothing) {
            // Every later iteration repeats this one exactly.
            typeZeroCount += typeZero ? eventCount - done - 1 : 0;
            break;
        }
    }
    return scan;
}

}  // namespace

RunResult ReferenceFinishResult(std::span<const std::byte> file) {
    PlainStream stream(file);
    std::array<std::byte, 4> frameCount{};
    std::array<std::byte, 12> name{};
    stream.read(frameCount);
    stream.read(std::span(name).first(12));  // headerBlock
    stream.read(std::span(name).first(4));   // headerWord
    stream.read(std::span(name).first(12));  // levelFileName
    // All three reads share this buffer, so in a file cut short the byte tested may come from an
    // earlier field. An empty file leaves it zero.
    if (name[0] == std::byte{0}) {
        return {};
    }
    const std::uint32_t frames = LittleEndian<std::uint32_t>(frameCount);
    // The sum wraps at 32 bits before it is widened: 159072863 frames give 2^32 + 9, so 9 bytes
    // are skipped.
    stream.skip(static_cast<std::uint32_t>(27u * frames + 4u));
    std::array<std::byte, 4> eventCountBytes{};
    stream.read(eventCountBytes);
    const std::uint32_t eventCount = LittleEndian<std::uint32_t>(eventCountBytes);

    const recording::EventScan scan = ScanPlainly(stream, eventCount);
    const double finishTime = scan.finishTime;
    const std::int64_t typeZeroCount = scan.typeZeroCount;

    if (finishTime >= 0.0) {
        // A total of 7543 splits into 1, 15 and 43.
        const std::int32_t total = extended::HundredthsFromTime(finishTime);
        return RunResult::fromText(TwoDigits(total / 6000) + ":" + TwoDigits((total / 100) % 60) +
                                   ":" + TwoDigits(total % 100));
    }
    if (typeZeroCount > 0) {
        return RunResult::fromText(
            std::to_string(std::min<std::int64_t>(typeZeroCount, INT32_MAX)));
    }
    return {};
}

recording::EventScan ReferenceScan(std::span<const std::byte> events, std::uint32_t eventCount) {
    PlainStream stream(events);
    return ScanPlainly(stream, eventCount);
}

std::uint32_t ReferenceScore(std::span<const std::byte> file) {
    double factor = 10.0;
    // A tail shorter than 30 bytes is ignored: 65 bytes give blocks at 0 and 30. Each factor feeds
    // the next, so block order matters.
    for (std::size_t block = 0; block + 30 <= file.size(); block += 30) {
        const auto first = std::to_integer<std::uint32_t>(file[block]);
        if (first > 90 && first < 100) {
            factor = extended::ScaleFactor(first, factor);
        }
    }
    return extended::TruncatedSquare(factor, 150);
}

}  // namespace zelvan::testing
