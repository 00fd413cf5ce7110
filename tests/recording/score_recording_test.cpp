#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <span>
#include <vector>

#include "platform/byte_source.h"
#include "recording/compute_points.h"
#include "recording/extended_arithmetic.h"
#include "tests/recording/block_bytes.h"
#include "tests/support/exact_points.h"
#include "tests/support/holed_memory_source.h"
#include "tests/support/reference_readers.h"
#include "tests/support/zero_runs.h"

namespace zelvan {
namespace {

using testing::Blocks;
using Bytes = std::vector<unsigned char>;

// Serves bytes from memory, counts what it delivered, and can fail with a short read after a
// given number of bytes, as a read error would.
class ScriptedSource final : public ByteSource {
  public:
    ScriptedSource(const Bytes& bytes, std::size_t failAt) : bytes_(bytes), failAt_(failAt) {}

    std::size_t read(std::span<std::byte> dst) override {
        ++reads_;
        if (failed_) {
            return 0;
        }
        const std::size_t end = std::min(bytes_.size(), failAt_);
        const std::size_t n = std::min(dst.size(), end - position_);
        std::memcpy(dst.data(), bytes_.data() + position_, n);
        position_ += n;
        failed_ = n < dst.size();
        return n;
    }
    std::uint64_t skip(std::uint64_t) override { return 0; }

    std::size_t delivered() const { return position_; }
    int reads() const { return reads_; }

  private:
    const Bytes& bytes_;
    std::size_t failAt_;
    std::size_t position_ = 0;
    int reads_ = 0;
    bool failed_ = false;
};

// Scored as a file's bytes are, read in the reader's own read size, and where they lie in
// memory: the two must agree.
std::uint32_t Score(const Bytes& bytes) {
    const auto data = std::as_bytes(std::span(bytes));
    testing::HoledMemorySource read(data, {});
    const std::uint32_t score = ScoreRecording(read);
    MemoryByteSource held(data);
    EXPECT_EQ(ScoreRecording(held), score) << "walked where the bytes lie";
    return score;
}

// Blocks that would straddle the boundaries of power-of-two read sizes from 64 KiB to 1 MiB
// each begin with 99: 19 of them give 147, and a block lost or counted twice changes that. The
// reader's own read size is a multiple of the block length today; this keeps any other honest.
TEST(ScoreRecording, BlocksAcrossChunkBoundariesCountOnce) {
    constexpr std::size_t kBlocks = 200000;  // 6 MB
    // Boundaries of larger chunks that are powers of two are boundaries of 64 KiB chunks too.
    std::set<std::size_t> straddling;
    for (std::size_t boundary = 65536; straddling.size() < 19; boundary += 65536) {
        if (boundary % 30 != 0) {
            straddling.insert(boundary / 30);
        }
    }
    ASSERT_EQ(straddling.size(), 19u);
    Bytes firstBytes(kBlocks, 0);
    for (const std::size_t block : straddling) {
        firstBytes[block] = 99;
    }
    const Bytes bytes = Blocks(firstBytes, 99);
    EXPECT_EQ(Score(bytes), 147u);

    // The file ends one byte short of completing the last of them: 18 count.
    const Bytes cut(bytes.begin(),
                    bytes.begin() + static_cast<std::ptrdiff_t>(*straddling.rbegin() * 30 + 29));
    EXPECT_EQ(Score(cut), 144u);
}

TEST(ScoreRecording, AShortReadEndsTheScanLikeTheEndOfTheFile) {
    const Bytes bytes = Blocks(Bytes(1000, 99));  // 30000 bytes: 150 if all were read
    const struct {
        std::size_t failAt;
        std::uint32_t score;
    } cases[] = {
        {0, 100}, {29, 100}, {30, 102}, {59, 102}, {60, 104}, {19 * 30 + 29, 147},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failAt);
        ScriptedSource source(bytes, c.failAt);
        EXPECT_EQ(ScoreRecording(source), c.score);
        EXPECT_EQ(source.reads(), 1) << "nothing is read after a short read";
    }
}

TEST(ScoreRecording, StopsReadingOnceTheFactorIsSettled) {
    // 99s overflow the factor to infinity after some 71000 blocks (2.1 MB); 91s take it into
    // the smallest subnormals after some 10100 blocks (0.3 MB), where it gets stuck above zero
    // but can never grow again. A 4.5 MB file is never read to its end.
    const struct {
        unsigned char firstByte;
        std::uint32_t score;
    } cases[] = {{99, 150}, {91, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.firstByte));
        const Bytes bytes = Blocks(Bytes(150000, c.firstByte));
        ScriptedSource source(bytes, bytes.size());
        EXPECT_EQ(ScoreRecording(source), c.score);
        EXPECT_LT(source.delivered(), 2700000u);
    }
}

// Both shortcuts at their edges, reached from either side. 91s take the factor down to 53
// times the smallest subnormal and 97s from there one step at a time: 50 steps is the least
// factor that a 99 still raises, 49 the most that every block leaves as it is. 99s take it up
// to its largest finite value and then to infinity. A factor one block short of an edge turns
// back and must score what the plain rule scores; one that reaches an edge must not be read
// past the read that took it there. The step onto each edge is checked in exact arithmetic.
TEST(ScoreRecording, StopsReadingWhereTheFactorSettlesAndNoSooner) {
    struct Run {
        unsigned char firstByte;
        std::size_t blocks;
    };
    const struct {
        const char* what;
        std::vector<Run> runs;  // the last one turns back
        std::uint32_t score;
        bool settles;  // before the last run
    } cases[] = {
        {"down to 50 steps, then up", {{91, 10023}, {97, 3}, {99, 73130}}, 57, false},
        {"down to 49 steps, then up", {{91, 10023}, {97, 4}, {99, 73130}}, 0, true},
        {"up to the largest finite factor, then down", {{99, 69686}, {91, 9551}}, 51, false},
        {"up to infinity, then down", {{99, 69687}, {91, 9551}}, 150, true},
    };
    // One group of blocks a read, so that where reading stopped is known to the group.
    constexpr std::size_t kChunk = std::size_t{16} * 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes firstBytes;
        for (const Run& run : c.runs) {
            firstBytes.insert(firstBytes.end(), run.blocks, run.firstByte);
        }
        const std::size_t edge = firstBytes.size() - c.runs.back().blocks;

        double before = 10.0;
        for (std::size_t block = 0; block + 1 < edge; ++block) {
            before = extended::ScaleFactor(firstBytes[block], before);
        }
        const double factor = testing::ExactScale(firstBytes[edge - 1], before);
        EXPECT_EQ(extended::ScaleFactor(firstBytes[edge - 1], before), factor);
        // Not even the largest scaling changes a settled factor.
        EXPECT_EQ(testing::ExactScale(99, factor) == factor, c.settles);

        const Bytes bytes = Blocks(firstBytes, 99);
        EXPECT_EQ(testing::ReferenceScore(std::as_bytes(std::span(bytes))), c.score);
        ScriptedSource source(bytes, bytes.size());
        EXPECT_EQ(ScoreRecording(source, kChunk), c.score);
        const std::size_t readTo =
            c.settles ? (edge * 30 + kChunk - 1) / kChunk * kChunk : bytes.size();
        EXPECT_EQ(source.delivered(), readTo);
    }
}

// Holes cut blocks anywhere, and small reads put block boundaries anywhere in a read: blocks
// that start in a hole never count, blocks that straddle a hole's edge or a read's end count as
// usual. Random files with long zero runs, scored with holes over those runs and reads of many
// sizes, and walked where they lie in memory, must score what the plain 30-byte walk scores.
TEST(ScoreRecording, AnyReadSizeAndAnyHolesScoreAsThePlainWalk) {
    std::mt19937 random(20261215);
    const std::size_t chunkSizes[] = {1, 29, 30, 31, 64, 480, 4096, kPointsChunkSize};
    for (int round = 0; round < 400; ++round) {
        Bytes bytes;
        const std::size_t pieces = random() % 12;
        for (std::size_t piece = 0; piece < pieces; ++piece) {
            const std::size_t length = random() % 200;
            // Zero runs for holes, or bytes of which many count.
            const bool zeros = random() % 2 == 0;
            for (std::size_t i = 0; i < length; ++i) {
                bytes.push_back(zeros ? 0 : static_cast<unsigned char>(88 + random() % 14));
            }
        }
        const auto data = std::as_bytes(std::span(bytes));
        const std::uint32_t expected = testing::ReferenceScore(data);
        for (const std::size_t chunk : chunkSizes) {
            for (const std::size_t shortest : {std::size_t{0}, std::size_t{1}, std::size_t{31}}) {
                SCOPED_TRACE(::testing::Message() << "round " << round << ", reads of " << chunk
                                                  << ", holes of " << shortest << "+ zeros");
                testing::HoledMemorySource source(
                    data, shortest == 0 ? std::vector<testing::ByteRange>{}
                                        : testing::ZeroRunsAsHoles(data, shortest));
                ASSERT_EQ(ScoreRecording(source, chunk), expected);
            }
        }
        MemoryByteSource held(data);
        ASSERT_EQ(ScoreRecording(held), expected) << "round " << round << ", walked in memory";
    }
}

}  // namespace
}  // namespace zelvan
