// The existence test and the read-only opener as every system must have them; what only one
// system has (links, FIFOs and pseudo files; devices and long paths) is tested beside this file.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/byte_source.h"
#include "platform/code_page.h"
#include "platform/file_exists.h"
#include "platform/read_only_file.h"
#include "tests/support/holed_memory_source.h"
#include "tests/support/non_regular_files.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

using testing::TempDir;
using testing::Utf16Path;

std::string Printable(std::u16string_view text) {
    return Utf8CodePage().narrow(text);
}

// The first byte of the file opened by `path`, or -1 when it does not open or is empty.
int FirstByte(std::u16string_view path) {
    const std::unique_ptr<ReadOnlyFile> file = ReadOnlyFile::open(path);
    std::array<std::byte, 1> byte{};
    if (!file || file->read(byte) != 1) {
        return -1;
    }
    return std::to_integer<int>(byte[0]);
}

// Both answer the same question, whether a path names a regular file to read, and must agree:
// a path that the existence test accepts and the opener refuses would read as an empty file.
TEST(FileAccessTest, ExistenceAndOpeningAcceptExactlyRegularFiles) {
    TempDir dir;
    const std::u16string file = Utf16Path(dir.write("run.rec", std::vector<unsigned char>{1}));
    const std::u16string nonAscii =
        Utf16Path(dir.write("z\xC3\xA1vod \xF0\x9F\x90\xA2.rec", std::vector<unsigned char>{2}));
    std::filesystem::create_directory(dir.path() / "runs.rec");
    const std::u16string folder = Utf16Path(dir.path() / "runs.rec");
    const std::u16string missing = Utf16Path(dir.path() / "missing.rec");
    const std::u16string zero(1, u'\0');
    const std::u16string loneSurrogate(1, char16_t{0xD800});

    struct Case {
        std::string what;
        std::u16string path;
        bool accepted;
    };
    std::vector<Case> cases = {
        {"file", file, true},
        {"name beyond ASCII", nonAscii, true},
        {"folder", folder, false},
        {"missing file", missing, false},
        {"file in a missing folder", Utf16Path(dir.path() / "missing" / "run.rec"), false},
        {"empty path", u"", false},
        // Taken as typed: quotes make another name, and so does a trailing blank, on Windows
        // too, whose own path handling would drop it.
        {"trailing blank", file + u" ", false},
        {"in quotation marks", u"\"" + file + u"\"", false},
        // A zero character ends a C path; the prefix before it must not count as the path.
        {"zero character", file + zero + u"x", false},
        {"zero character at the end", file + zero, false},
        {"lone surrogate", Utf16Path(dir.path()) + u"/" + loneSurrogate + u".rec", false},
    };
    for (const testing::NonRegularFile& special : testing::MakeNonRegularFiles(dir.path())) {
        cases.push_back({special.what, Utf16Path(special.path), false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what + ": " + Printable(c.path));
        EXPECT_EQ(FileExists(c.path), c.accepted);
        EXPECT_EQ(ReadOnlyFile::open(c.path) != nullptr, c.accepted);
    }
}

// Each name opens its own file, never one that a code page would make of it: "ā" is "a" in the
// best fit of code page 1252, "✓" a question mark there, and the turtle needs a surrogate pair.
TEST(FileAccessTest, OpensEachFileByItsNameAsSpelt) {
    TempDir dir;
    const struct {
        const char* name;  // UTF-8
        unsigned char content;
    } files[] = {
        {"a.rec", 1},
        {"\xC4\x81.rec", 2},      // ā
        {"\xC3\xA9.rec", 3},      // é
        {"\xE2\x9C\x93.rec", 4},  // ✓
        {"z.rec", 5},
        {"\xF0\x9F\x90\xA2.rec", 6},  // the turtle
    };
    for (const auto& f : files) {
        dir.write(f.name, std::vector<unsigned char>{f.content});
    }
    for (const auto& f : files) {
        const std::u16string path = Utf16Path(dir.path() / testing::Utf8Path(f.name));
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(FileExists(path));
        EXPECT_EQ(FirstByte(path), f.content);
    }
}

// The same reads and skips must behave alike on a file and on memory.
TEST(ByteSourceTest, FileAndMemoryReadAndSkipAlike) {
    std::vector<unsigned char> bytes(100);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>(i);
    }
    TempDir dir;
    auto file = ReadOnlyFile::open(Utf16Path(dir.write("data.rec", bytes)));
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
    auto file = ReadOnlyFile::open(Utf16Path(dir.write("short.rec", bytes)));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->skip(0xFFFFFFFFull), 10u);
    std::array<std::byte, 4> buffer{};
    EXPECT_EQ(file->read(buffer), 0u);
}

TEST(ByteSourceTest, HolesReadAsZerosAndAreReportedAhead) {
    std::vector<unsigned char> bytes(64, 0xAB);
    testing::HoledMemorySource memory(std::as_bytes(std::span(bytes)), {{10, 20}, {40, 100}});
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

// Another program may cut the file while a reader has it open: the data then simply ends where
// the file now ends. A skip never claims more than the size at opening held; whether it finds
// the cut itself or leaves it to the read after it, that read delivers nothing.
TEST(ReadOnlyFileTest, FileThatShrinksWhileOpenEndsTheData) {
    TempDir dir;
    const auto path = dir.write("run.rec", std::vector<unsigned char>(100, 0x5A));
    auto file = ReadOnlyFile::open(Utf16Path(path));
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
    auto file = ReadOnlyFile::open(Utf16Path(path));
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

}  // namespace
}  // namespace zelvan
