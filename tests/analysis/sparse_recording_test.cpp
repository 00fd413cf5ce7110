// A sparse file reads as zeros in its holes, and the readers step over holes instead of reading
// them. Whatever the holes cut (events, 30-byte blocks, the event list's end), a sparse file
// must give the lines that the same bytes written densely give.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analyze_replay.h"
#include "recording/compute_points.h"
#include "recording/read_finish_result.h"
#include "tests/support/recording_bytes.h"
#include "tests/support/sparse_file.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

using testing::FilePiece;
using testing::RecordingBuilder;
using testing::TempDir;
using testing::Utf16Path;

constexpr std::uint64_t kMiB = std::uint64_t{1024} * 1024;

std::vector<std::byte> Bytes(const RecordingBuilder& file) {
    return file.bytes();
}

// A piece of `length` bytes that counts for the points at every block start it holds: it starts
// with 99 and repeats 99 every 30 bytes, whatever its own offset.
FilePiece NinetyNines(std::uint64_t offset, std::size_t length) {
    FilePiece piece{offset, std::vector<std::byte>(length, std::byte{1})};
    for (std::uint64_t at = offset; at < offset + length; ++at) {
        if (at % 30 == 0) {
            piece.bytes[static_cast<std::size_t>(at - offset)] = std::byte{99};
        }
    }
    return piece;
}

// Events of type 7 at time 1.0, with non-zero details, over [offset, offset + length); the
// bytes are cut wherever the range cuts them, so holes begin and end inside events.
FilePiece Events(std::uint64_t eventsStart, std::uint64_t offset, std::size_t length) {
    RecordingBuilder event;
    event.event({1.0, 7}, 0x01020304u);
    FilePiece piece{offset, {}};
    for (std::uint64_t at = offset; at < offset + length; ++at) {
        piece.bytes.push_back(event.bytes()[static_cast<std::size_t>((at - eventsStart) % 16)]);
    }
    return piece;
}

TEST(SparseRecording, GivesTheLinesOfTheSameBytesWrittenDensely) {
    const std::uint32_t lying = 0xFFFFFFFFu;
    const std::uint32_t manyFrames = 70000;  // a frame area of 1.8 MiB
    const std::uint64_t framesEnd = 36 + 27ull * manyFrames;
    const struct {
        const char* name;
        std::uint64_t size;
        std::vector<FilePiece> pieces;
    } cases[] = {
        {"lying count, all events in a hole to the end",
         2 * kMiB,
         {{0, Bytes(RecordingBuilder().header(0, "QWQUU001.LEV").frames(0).u32(lying))}}},
        {"lying count, the file ends inside an event of the hole",
         2 * kMiB + 9,
         {{0, Bytes(RecordingBuilder().header(0, "QWQUU001.LEV").frames(0).u32(lying))}}},
        {"a finish after a hole of zero events",
         2 * kMiB + 40,
         {{0, Bytes(RecordingBuilder().header(0, "QWQUU001.LEV").frames(0).u32(131072))},
          {2 * kMiB + 8, Bytes(RecordingBuilder().event({6.77, 0}).event({6.77, 5}))}}},
        {"holes that begin and end inside events",
         3 * kMiB,
         {{0, Bytes(RecordingBuilder().header(1, "QWQUU001.LEV").frames(1).u32(lying))},
          Events(67, 67, 4096 - 67),
          Events(67, 1 * kMiB - 5, 4096 + 10),
          Events(67, 2 * kMiB + 4096 - 3, 7)}},
        {"a finish after a hole that ends inside an event",
         1 * kMiB + 104,
         {{0, Bytes(RecordingBuilder().header(0, "QWQUU001.LEV").frames(0).u32(65540))},
          {1 * kMiB - 3, std::vector<std::byte>(3, std::byte{0x40})},
          {1 * kMiB + 72, Bytes(RecordingBuilder().event({6.77, 0}).event({6.77, 5}))}}},
        {"points blocks that straddle the edges of holes, and a finish in the window",
         framesEnd + 4 + 32 + 2 * kMiB,
         {{0, Bytes(RecordingBuilder().header(manyFrames, "QWQUU001.LEV"))},
          NinetyNines(32, 4096 - 32),      // the block from 4080 runs into the hole at 4096
          NinetyNines(1 * kMiB, 64),       // the block from 1048560 starts in the hole before
          NinetyNines(257 * 4096 - 2, 2),  // a block that starts 2 bytes before a hole
          {framesEnd, Bytes(RecordingBuilder().u32(2).event({6.77, 0}).event({6.77, 5}))},
          NinetyNines(framesEnd + 4 + 32 + 2 * kMiB - 40, 40)}},  // the last block is cut
        {"nothing but a hole", 1 * kMiB, {}},
    };
    TempDir dir;
    const Utf8CodePage codePage;
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sparse = dir.path() / ("sparse" + std::to_string(index) + ".rec");
        const auto dense = dir.path() / ("dense" + std::to_string(index) + ".rec");
        ++index;
        if (!testing::WriteSparseFile(sparse, c.size, c.pieces)) {
            GTEST_SKIP() << "this system cannot make sparse files";
        }
        if (!testing::HasHoles(sparse)) {
            GTEST_SKIP() << "the file system here leaves no holes in files";
        }
        dir.write(dense.filename().string(), testing::DenseBytes(c.size, c.pieces));

        EXPECT_EQ(ReadFinishResult(Utf16Path(sparse)), ReadFinishResult(Utf16Path(dense)));
        EXPECT_EQ(ComputePoints(Utf16Path(sparse)), ComputePoints(Utf16Path(dense)));
        EXPECT_EQ(AnalyzeReplay(Utf16Path(sparse), codePage),
                  AnalyzeReplay(Utf16Path(dense), codePage));
    }
}

}  // namespace
}  // namespace zelvan
