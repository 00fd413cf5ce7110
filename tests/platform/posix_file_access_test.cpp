// What only POSIX systems have: links, FIFOs, sockets, the kernel's pseudo files and holes that
// the file system reports.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/byte_source.h"
#include "platform/file_exists.h"
#include "platform/read_only_file.h"
#include "tests/support/sparse_file.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

using testing::TempDir;
using testing::Utf16Path;

// Links are followed to what they lead to; /dev/null would read as an empty file.
TEST(PosixFileAccessTest, LinksCountAsWhatTheyLeadTo) {
    TempDir dir;
    // The file, the folder and the links made here all end in .rec, so what each one leads to must
    // decide the outcome, not its extension.
    const auto file = dir.write("run.rec", std::vector<unsigned char>{1, 2, 3});
    const auto folder = dir.path() / "runs.rec";
    std::filesystem::create_directory(folder);
    const auto linkToFile = dir.path() / "link.rec";
    std::filesystem::create_symlink(file, linkToFile);
    const auto linkToFolder = dir.path() / "folderlink.rec";
    std::filesystem::create_directory_symlink(folder, linkToFolder);
    const auto dangling = dir.path() / "dangling.rec";
    // A symbolic link can be made without its target; nothing is ever created at "nowhere", so
    // this one leads to no file.
    std::filesystem::create_symlink(dir.path() / "nowhere", dangling);

    const struct {
        std::filesystem::path path;
        bool accepted;
    } cases[] = {
        {linkToFile, true},
        {linkToFolder, false},
        {dangling, false},
        {"/dev/null", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        // Both functions are held to the same flag: a path that passes the existence check must
        // also open, and one that fails it must not.
        EXPECT_EQ(FileExists(Utf16Path(c.path)), c.accepted);
        EXPECT_EQ(ReadOnlyFile::open(Utf16Path(c.path)) != nullptr, c.accepted);
    }
}

TEST(PosixFileAccessTest, RefusesASocket) {
    TempDir dir;
    const std::string path = (dir.path() / "socket.rec").string();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, because the copy below takes path.size() + 1 bytes to include the terminating
    // zero. Where sun_path has 108 bytes, as on Linux, a path of 107 still fits.
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Binding is what creates the socket's entry in the folder. Without it the checks below would
    // be refused a missing name and say nothing about sockets.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_FALSE(FileExists(Utf16Path(path)));
    EXPECT_EQ(ReadOnlyFile::open(Utf16Path(path)), nullptr);
    ::close(fd);
}

// Kernel pseudo file systems present their state as regular files; reading some of them uses
// it up (the kernel log). They are refused like devices, through links too.
TEST(PosixFileAccessTest, RefusesFilesOfKernelPseudoFileSystems) {
    TempDir dir;
    int tried = 0;
    for (const char* path : {"/proc/self/status", "/proc/version", "/proc/kmsg",
                             "/sys/kernel/uevent_seqnum", "/sys/fs/cgroup/cgroup.controllers"}) {
        struct stat info {};
        // stat() follows links and reads no content, so probing /proc/kmsg uses up nothing.
        // Anything but a regular file is passed over, as its refusal would not show that the file
        // system was recognised.
        if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;  // not on this system
        }
        SCOPED_TRACE(path);
        ++tried;
        // The counter gives each link a name of its own (k1.rec, k2.rec), since create_symlink
        // throws if the name is taken.
        const auto link = dir.path() / ("k" + std::to_string(tried) + ".rec");
        std::filesystem::create_symlink(path, link);
        EXPECT_FALSE(FileExists(Utf16Path(path)));
        EXPECT_FALSE(FileExists(Utf16Path(link)));
        EXPECT_EQ(ReadOnlyFile::open(Utf16Path(path)), nullptr);
        EXPECT_EQ(ReadOnlyFile::open(Utf16Path(link)), nullptr);
    }
    if (tried == 0) {
        GTEST_SKIP() << "no procfs or sysfs files here";
    }
}

TEST(PosixFileAccessTest, AFileReportsItsHoles) {
    TempDir dir;
    const auto path = dir.path() / "sparse.rec";
    const std::vector<std::byte> data(10, std::byte{1});
    // Ten bytes at 0 and ten at 1048576, the rest never written: the file is 1048586 bytes long.
    const testing::FilePiece pieces[] = {{0, data}, {1 << 20, data}};
    if (!testing::WriteSparseFile(path, (1 << 20) + 10, pieces) || !testing::HasHoles(path)) {
        GTEST_SKIP() << "the file system here leaves no holes in files";
    }
    auto file = ReadOnlyFile::open(Utf16Path(path));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->zerosAhead(), 0u);
    // Zeros in a block that holds data are data.
    std::array<std::byte, 10> buffer{};
    ASSERT_EQ(file->read(buffer), 10u);
    EXPECT_EQ(file->zerosAhead(), 0u);
    // The 10 bytes read and 4086 skipped put the position at 4096, past a first block of 4 KiB.
    ASSERT_EQ(file->skip(4096 - 10), 4096u - 10);
    const std::uint64_t zeros = file->zerosAhead();
    EXPECT_GT(zeros, 0u);
    // From 4096 the second piece is 1044480 bytes away. A report beyond that would pass off its
    // data as zeros; a shorter one is allowed.
    EXPECT_LE(zeros, (1u << 20) - 4096);
    EXPECT_EQ(file->skip(zeros), zeros);
    EXPECT_EQ(file->zerosAhead(), 0u);
    // Covers whatever the reported hole left before the second piece; if it reached that far, this
    // skips 0 bytes.
    ASSERT_EQ(file->skip((1 << 20) - 4096 - zeros), (1u << 20) - 4096 - zeros);
    ASSERT_EQ(file->read(buffer), 10u);
    EXPECT_EQ(buffer[9], std::byte{1});
    EXPECT_EQ(file->zerosAhead(), 0u);
}

}  // namespace
}  // namespace zelvan
