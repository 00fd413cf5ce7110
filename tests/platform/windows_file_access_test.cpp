/*
 * Checks on real files that the existence test and the opener take regular files and refuse
 * everything else, and that reading holds up while another handle writes to the file. The fixture
 * builds a new folder before each of its tests and removes it afterwards. FileExists gets UTF-16
 * paths, while ReadOnlyFile::open gets the same paths narrowed to the ANSI code page. The code
 * page conversion behind that narrowing has tests of its own at the end, which need no files.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/byte_source.h"
#include "platform/file_exists.h"
#include "platform/read_only_file.h"
#include "platform/windows/windows_code_page.h"

namespace zelvan {
namespace {

// A fresh folder of its own under the temporary folder, removed with its contents.
class WindowsFileKindsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep runs that overlap out of each other's folders.
        root = std::filesystem::temp_directory_path() /
               ("zelvan-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A leftover folder of the same name must go first: create_directories returns false for
        // one that already exists, and the assertion would fail.
        std::filesystem::remove_all(root);
        ASSERT_TRUE(std::filesystem::create_directories(root));
        // The reading tests count on exactly 100 bytes.
        file = write(u"run.rec", std::vector<char>(100, 'x'));
        folder = root / u"runs.rec";
        std::filesystem::create_directory(folder);
        nonAscii = write(u"z\u00E1vod \U0001F422.rec", {'a'});
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // The stream closes on return, so the bytes are handed to the system before a caller opens the
    // path.
    std::filesystem::path write(const std::u16string& name, const std::vector<char>& bytes) const {
        const std::filesystem::path path = root / name;
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // The 8-bit form the readers get, in the ANSI code page.
    static std::string Ansi(const std::filesystem::path& path) {
        // A character outside the ANSI code page would be replaced and the result would name
        // another file, so nonAscii is not passed through here.
        return WindowsCodePage(::GetACP()).narrow(path.u16string());
    }

    std::filesystem::path root, file, folder, nonAscii;
};

TEST_F(WindowsFileKindsTest, ExistenceAcceptsFilesAndRefusesFoldersDevicesAndBadNames) {
    const std::u16string path = file.u16string();
    // The path with a zero inside matters because a system call that stops at the zero would see
    // only the existing run.rec.
    const struct {
        std::u16string path;
        bool exists;
    } cases[] = {
        {path, true},
        {nonAscii.u16string(), true},
        {u"\\\\?\\" + path, true},
        {folder.u16string(), false},
        {(root / u"missing.rec").u16string(), false},
        {(root / u"missing" / u"run.rec").u16string(), false},
        {u"", false},
        {u"\"" + path + u"\"", false},
        {(root / u"*.rec").u16string(), false},
        {u"NUL", false},
        {u"CON", false},
        {u"\\\\.\\NUL", false},
        {u"\\\\.\\PhysicalDrive0", false},
        {u"\\\\?\\GLOBALROOT\\Device\\Null", false},
        {path + std::u16string(1, u'\0') + u"x", false},
        {root.u16string() + u"\\" + std::u16string(1, char16_t{0xD800}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WindowsCodePage(CP_UTF8).narrow(c.path));
        EXPECT_EQ(FileExists(c.path), c.exists);
    }
}

TEST_F(WindowsFileKindsTest, OpensOnlyRegularFiles) {
    EXPECT_NE(ReadOnlyFile::open(Ansi(file)), nullptr);
    EXPECT_EQ(ReadOnlyFile::open(Ansi(folder)), nullptr);
    EXPECT_EQ(ReadOnlyFile::open(Ansi(root / u"missing.rec")), nullptr);
    EXPECT_EQ(ReadOnlyFile::open("NUL"), nullptr);
    EXPECT_EQ(ReadOnlyFile::open("CON"), nullptr);
    EXPECT_EQ(ReadOnlyFile::open("\\\\.\\PhysicalDrive0"), nullptr);
    EXPECT_EQ(ReadOnlyFile::open(""), nullptr);
    // The trailing zero is part of the string's length; cut at it, the name would be that of the
    // existing file.
    EXPECT_EQ(ReadOnlyFile::open(Ansi(file) + std::string(1, '\0')), nullptr);
}

// Another program may hold the file open for writing while it is read.
TEST_F(WindowsFileKindsTest, ReadsAndSkipsAlongsideAWriter) {
    // The writer lets others read but not write. The reader must in turn share writing when it
    // opens the file, or Windows refuses it with a sharing violation.
    const HANDLE writer =
        ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    auto reader = ReadOnlyFile::open(Ansi(file));
    ASSERT_NE(reader, nullptr);
    std::array<std::byte, 10> buffer{};
    EXPECT_EQ(reader->read(buffer), 10u);
    EXPECT_EQ(reader->skip(80), 80u);
    // After 10 read and 80 skipped, 10 of the 100 bytes remain, and the skip must report those,
    // not the amount asked for. As a signed 32-bit offset, 0xFFFFFFFF would be -1.
    EXPECT_EQ(reader->skip(0xFFFFFFFFull), 10u);
    EXPECT_EQ(reader->read(buffer), 0u);
    ::CloseHandle(writer);
}

// A writer that keeps extending the file cannot keep a reader busy: the data ends at the size the
// file had at opening.
TEST_F(WindowsFileKindsTest, DataEndsAtTheSizeAtOpening) {
    auto reader = ReadOnlyFile::open(Ansi(file));
    ASSERT_NE(reader, nullptr);
    {
        // The inner block closes the stream, so the file has grown to 1100 bytes before the first
        // read.
        std::ofstream grow(file, std::ios::binary | std::ios::app);
        grow << std::string(1000, 'y');
    }
    std::array<std::byte, 64> buffer{};
    EXPECT_EQ(reader->read(buffer), 64u);
    // 100 - 64 = 36: the skip stops at the old end although 1000 more bytes follow.
    EXPECT_EQ(reader->skip(500), 36u);
    EXPECT_EQ(reader->read(buffer), 0u);
    EXPECT_EQ(reader->zerosAhead(), 0u);
}

TEST(WindowsCodePageTest, ConvertsThroughTheGivenCodePage) {
    const WindowsCodePage latin(1252);
    EXPECT_EQ(latin.widen("\xE9"), u"\u00E9");
    EXPECT_EQ(latin.widen("\xA0"), u"\u00A0");
    EXPECT_EQ(latin.widen("\x80"), u"\u20AC");
    // The explicit length keeps the zero and the b; built from the literal alone, the string would
    // end after the a.
    EXPECT_EQ(latin.widen(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
    EXPECT_EQ(latin.narrow(u"\u20AC\u00E9"), "\x80\xE9");
    EXPECT_EQ(latin.narrow(u"\u0100"), "A");  // best fit, as the conversion without flags gives
    EXPECT_EQ(latin.narrow(u"\u4E00"), "?");  // no best fit: the default character

    const WindowsCodePage utf8(CP_UTF8);
    EXPECT_EQ(utf8.narrow(u"\U0001F422"), "\xF0\x9F\x90\xA2");
    EXPECT_EQ(utf8.narrow(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
    // The Windows conversion functions report failure for a length of 0, which makes empty text a
    // case of its own.
    EXPECT_EQ(latin.narrow(u""), "");
    EXPECT_EQ(utf8.widen(""), u"");
}

bool RunsUnderWine() {
    // Wine's ntdll.dll exports this function and that of Windows does not. The library is loaded
    // in every process, so its handle can be had without loading it.
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

TEST(WindowsCodePageTest, AnIllFormedUtf8SequenceEndsAtTheNextCharacter) {
    if (RunsUnderWine()) {
        GTEST_SKIP() << "Wine's UTF-8 conversion swallows the character after a bad lead byte";
    }
    // 0xE9 announces three bytes, but x cannot continue it: the lead alone is replaced and x
    // stays.
    EXPECT_EQ(WindowsCodePage(CP_UTF8).widen("\xE9x"), u"\uFFFDx");
}

}  // namespace
}  // namespace zelvan
