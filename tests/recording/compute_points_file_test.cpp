#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "recording/compute_points.h"
#include "tests/recording/block_bytes.h"
#include "tests/support/non_regular_files.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

using testing::Blocks;
using testing::TempDir;
using testing::Utf16Path;
using Bytes = std::vector<unsigned char>;

Bytes Repeated(std::size_t count, unsigned char firstByte) {
    return Blocks(Bytes(count, firstByte));
}

Bytes WithTail(Bytes bytes, std::size_t tailLength, unsigned char tailByte) {
    bytes.insert(bytes.end(), tailLength, tailByte);
    return bytes;
}

TEST(ComputePoints, ScoresTheCompleteBlocksOfAFile) {
    const struct {
        const char* name;
        Bytes bytes;
        std::u16string score;
    } cases[] = {
        {"empty file", {}, u"100"},
        {"29 bytes: the only block is incomplete", Bytes(29, 91), u"100"},
        {"45 bytes: the block at offset 30 is incomplete", WithTail(Blocks({0}), 15, 99), u"100"},
        {"60 bytes: two blocks of 99", Blocks({99, 99}), u"104"},
        {"59 bytes", WithTail(Blocks({99}), 29, 99), u"102"},
        {"only blocks of 98", Repeated(500, 98), u"100"},
        {"19 blocks of 99", Repeated(19, 99), u"147"},
        {"20 blocks of 99: 150.09 truncated", Repeated(20, 99), u"150"},
        {"21 blocks of 99: capped", Repeated(21, 99), u"150"},
        {"many blocks of 99", Repeated(5000, 99), u"150"},
        {"31 blocks of 91", Repeated(31, 91), u"1"},
        {"32 blocks of 91: a real zero", Repeated(32, 91), u"0"},
        {"non-counting blocks in between", Blocks({12, 99, 95, 200, 91, 98}), u"82"},
        {"first bytes 90, 100, 128, 255 never count", Blocks({90, 100, 128, 255}), u"100"},
        {"a block full of 95 counts once", Blocks({95}, 95), u"93"},
        {"only the first byte of a block counts", Blocks({0, 0, 0}, 99), u"100"},
    };
    const TempDir dir;
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.write("run" + std::to_string(index++) + ".rec", c.bytes);
        EXPECT_EQ(ComputePoints(Utf16Path(path)), c.score);
    }
}

TEST(ComputePoints, WhatCannotBeOpenedScoresZero) {
    const TempDir dir;
    // A folder would read as an empty file, which scores 100; it must not open at all.
    EXPECT_EQ(ComputePoints(Utf16Path(dir.path())), u"0");
    EXPECT_EQ(ComputePoints(Utf16Path(dir.path() / "missing.rec")), u"0");
    EXPECT_EQ(ComputePoints(u""), u"0");
}

TEST(ComputePoints, NonRegularFilesScoreZeroWithoutBlocking) {
    const TempDir dir;
    for (const testing::NonRegularFile& special : testing::MakeNonRegularFiles(dir.path())) {
        SCOPED_TRACE(special.what);
        // Some of these would make a reader that opened them wait for good (nobody writes to
        // the FIFO, nobody types at the console): the call runs on a detached thread so that
        // such a fault fails the test instead of hanging it.
        auto done = std::make_shared<std::promise<std::u16string>>();
        auto score = done->get_future();
        std::thread([done, path = special.path.u16string()] {
            done->set_value(ComputePoints(path));
        }).detach();
        ASSERT_EQ(score.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(score.get(), u"0");
    }
}

}  // namespace
}  // namespace zelvan
