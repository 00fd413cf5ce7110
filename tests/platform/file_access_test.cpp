#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/byte_source.h"
#include "platform/file_exists.h"
#include "platform/read_only_file.h"
#include "tests/support/sparse_file.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

using testing::TempDir;
using testing::Utf16Path;

// Makes every kind of entry the existence test and the opener must tell apart.
class FileKindsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file = dir.write("run.rec", std::vector<unsigned char>{1, 2, 3});
        folder = dir.path() / "runs.rec";
        std::filesystem::create_directory(folder);
        fifo = dir.path() / "pipe.rec";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        linkToFile = dir.path() / "link.rec";
        std::filesystem::create_symlink(file, linkToFile);
        linkToFolder = dir.path() / "folderlink.rec";
        std::filesystem::create_directory_symlink(folder, linkToFolder);
        dangling = dir.path() / "dangling.rec";
        std::filesystem::create_symlink(dir.path() / "nowhere", dangling);
        nonAscii = dir.write("z\xC3\xA1vod \xF0\x9F\x90\xA2.rec", std::vector<unsigned char>{7});
    }

    TempDir dir;
    std::filesystem::path file, folder, fifo, linkToFile, linkToFolder, dangling, nonAscii;
};

TEST_F(FileKindsTest, ExistenceAcceptsExactlyRegularFilesAfterLinks) {
    const struct {
        std::u16string path;
        bool exists;
    } cases[] = {
        {Utf16Path(file), true},
        {Utf16Path(linkToFile), true},
        {Utf16Path(nonAscii), true},
        {Utf16Path(folder), false},
        {Utf16Path(linkToFolder), false},
        {Utf16Path(fifo), false},
        {Utf16Path(dangling), false},
        {Utf16Path(dir.path() / "missing.rec"), false},
        {u"/dev/null", false},
        {u"", false},
        {Utf16Path(file) + u" ", false},
        {u"\"" + Utf16Path(file) + u"\"", false},
        // A zero character ends a C path; it must not make the prefix count as the path.
        {Utf16Path(file) + std::u16string(1, u'\0') + u"x", false},
        {Utf16Path(dir.path()) + u"/" + std::u16string(1, char16_t{0xD800}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_EQ(FileExists(c.path), c.exists);
    }
}

TEST_F(FileKindsTest, OpensOnlyRegularFilesAndNeverBlocks) {
    EXPECT_NE(ReadOnlyFile::open(file.string()), nullptr);
    EXPECT_NE(ReadOnlyFile::open(linkToFile.string()), nullptr);
    EXPECT_NE(ReadOnlyFile::open(nonAscii.string()), nullptr);
    // A FIFO with no writer would block a plain open for ever.
    EXPECT_EQ(ReadOnlyFile::open(fifo.string()), nullptr);
    EXPECT_EQ(ReadOnlyFile::open(folder.string()), nullptr);
    EXPECT_EQ(ReadOnlyFile::open(dangling.string()), nullptr);
    EXPECT_EQ(ReadOnlyFile::open("/dev/zero"), nullptr);
    EXPECT_EQ(ReadOnlyFile::open(""), nullptr);
    EXPECT_EQ(ReadOnlyFile::open(file.string() + std::string(1, '\0')), nullptr);
}

TEST(ReadOnlyFileTest, RefusesASocket) {
    TempDir dir;
    const std::string path = (dir.path() / "socket.rec").string();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_FALSE(FileExists(Utf16Path(path)));
    EXPECT_EQ(ReadOnlyFile::open(path), nullptr);
    ::close(fd);
}

// The same reads and skips must behave alike on a file and on memory.
TEST(ByteSourceTest, FileAndMemoryReadAndSkipAlike) {
    std::vector<unsigned char> bytes(100);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>(i);
    }
    TempDir dir;
    const auto path = dir.write("data.rec", bytes);
    auto file = ReadOnlyFile::open(path.string());
    ASSERT_NE(file, nullptr);
    MemoryByteSource memory(std::as_bytes(std::span(bytes)));

    for (ByteSource* source :
         {static_cast<ByteSource*>(file.get()), static_cast<ByteSource*>(&memory)}) {
        std::array<std::byte, 10> buffer{};
        EXPECT_EQ(source->read(buffer), 10u);
        EXPECT_EQ(buffer[9], std::byte{9});
        EXPECT_EQ(source->skip(80), 80u);
        EXPECT_EQ(source->read(buffer), 10u);
        EXPECT_EQ(buffer[0], std::byte{90});
        EXPECT_EQ(source->skip(5), 0u);  // nothing left to skip
        EXPECT_EQ(source->read(buffer), 0u);
    }
}

TEST(ByteSourceTest, SkipPastTheEndReportsWhatWasThere) {
    std::vector<unsigned char> bytes(10, 0xAB);
    TempDir dir;
    auto file = ReadOnlyFile::open(dir.write("short.rec", bytes).string());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->skip(0xFFFFFFFFull), 10u);
    std::array<std::byte, 4> buffer{};
    EXPECT_EQ(file->read(buffer), 0u);
}

// Another program may cut the file while a reader has it open: the data then simply ends where
// the file now ends. A skip never claims more than the size at opening held; whether it finds
// the cut itself or leaves it to the read after it, that read delivers nothing.
TEST(ReadOnlyFileTest, FileThatShrinksWhileOpenEndsTheData) {
    TempDir dir;
    const auto path = dir.write("run.rec", std::vector<unsigned char>(100, 0x5A));
    auto file = ReadOnlyFile::open(path.string());
    ASSERT_NE(file, nullptr);
    std::array<std::byte, 10> buffer{};
    ASSERT_EQ(file->read(buffer), 10u);

    std::filesystem::resize_file(path, 20);
    EXPECT_EQ(file->read(buffer), 10u);
    EXPECT_EQ(file->read(buffer), 0u);

    std::filesystem::resize_file(path, 0);
    EXPECT_LE(file->skip(1000), 80u);
    EXPECT_EQ(file->read(buffer), 0u);
}

// Another program may keep extending the file while a reader has it open: the data ends at the
// size the file had at opening, so that no reader can be kept busy for ever.
TEST(ReadOnlyFileTest, DataEndsAtTheSizeAtOpening) {
    TempDir dir;
    const auto path = dir.write("run.rec", std::vector<unsigned char>(100, 0x5A));
    auto file = ReadOnlyFile::open(path.string());
    ASSERT_NE(file, nullptr);
    {
        std::ofstream grow(path, std::ios::binary | std::ios::app);
        grow << std::string(1000, 'x');
    }
    std::array<std::byte, 64> buffer{};
    EXPECT_EQ(file->read(buffer), 64u);
    EXPECT_EQ(file->skip(500), 36u);
    EXPECT_EQ(file->read(buffer), 0u);
    EXPECT_EQ(file->zerosAhead(), 0u);
}

// Kernel pseudo file systems present their state as regular files; reading some of them uses
// it up (the kernel log). They are refused like devices, through links too.
TEST(ReadOnlyFileTest, RefusesFilesOfKernelPseudoFileSystems) {
    TempDir dir;
    int tried = 0;
    for (const char* path : {"/proc/self/status", "/proc/version", "/proc/kmsg",
                             "/sys/kernel/uevent_seqnum", "/sys/fs/cgroup/cgroup.controllers"}) {
        struct stat info {};
        if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;  // not on this system
        }
        SCOPED_TRACE(path);
        ++tried;
        const auto link = dir.path() / ("k" + std::to_string(tried) + ".rec");
        std::filesystem::create_symlink(path, link);
        EXPECT_FALSE(FileExists(Utf16Path(path)));
        EXPECT_FALSE(FileExists(Utf16Path(link)));
        EXPECT_EQ(ReadOnlyFile::open(path), nullptr);
        EXPECT_EQ(ReadOnlyFile::open(link.string()), nullptr);
    }
    if (tried == 0) {
        GTEST_SKIP() << "no procfs or sysfs files here";
    }
}

TEST(ByteSourceTest, HolesReadAsZerosAndAreReportedAhead) {
    std::vector<unsigned char> bytes(64, 0xAB);
    MemoryByteSource memory(std::as_bytes(std::span(bytes)), {{10, 20}, {40, 100}});
    std::array<std::byte, 12> buffer{};
    EXPECT_EQ(memory.zerosAhead(), 0u);
    ASSERT_EQ(memory.read(buffer), 12u);
    EXPECT_EQ(buffer[9], std::byte{0xAB});
    EXPECT_EQ(buffer[10], std::byte{0});
    EXPECT_EQ(memory.zerosAhead(), 18u);
    EXPECT_EQ(memory.skip(18), 18u);
    EXPECT_EQ(memory.zerosAhead(), 0u);
    EXPECT_EQ(memory.skip(10), 10u);
    // A hole that runs past the data ends with it.
    EXPECT_EQ(memory.zerosAhead(), 24u);
    ASSERT_EQ(memory.read(buffer), 12u);
    EXPECT_EQ(buffer[0], std::byte{0});
}

TEST(ByteSourceTest, AFileReportsItsHoles) {
    TempDir dir;
    const auto path = dir.path() / "sparse.rec";
    const std::vector<std::byte> data(10, std::byte{1});
    const testing::FilePiece pieces[] = {{0, data}, {1 << 20, data}};
    if (!testing::WriteSparseFile(path, (1 << 20) + 10, pieces) || !testing::HasHoles(path)) {
        GTEST_SKIP() << "the file system here leaves no holes in files";
    }
    auto file = ReadOnlyFile::open(path.string());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->zerosAhead(), 0u);
    // Zeros in a block that holds data are data.
    std::array<std::byte, 10> buffer{};
    ASSERT_EQ(file->read(buffer), 10u);
    EXPECT_EQ(file->zerosAhead(), 0u);
    ASSERT_EQ(file->skip(4096 - 10), 4096u - 10);
    const std::uint64_t zeros = file->zerosAhead();
    EXPECT_GT(zeros, 0u);
    EXPECT_LE(zeros, (1u << 20) - 4096);
    EXPECT_EQ(file->skip(zeros), zeros);
    EXPECT_EQ(file->zerosAhead(), 0u);
    ASSERT_EQ(file->skip((1 << 20) - 4096 - zeros), (1u << 20) - 4096 - zeros);
    ASSERT_EQ(file->read(buffer), 10u);
    EXPECT_EQ(buffer[9], std::byte{1});
    EXPECT_EQ(file->zerosAhead(), 0u);
}

}  // namespace
}  // namespace zelvan
