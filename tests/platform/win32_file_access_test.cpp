// What only Windows has: devices, reserved names, namespaces, sharing, and its code pages.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_source.h"
#include "platform/file_exists.h"
#include "platform/read_only_file.h"
#include "platform/win32/handles.h"
#include "platform/win32/windows_code_page.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

using testing::TempDir;

std::string Printable(std::u16string_view text) {
    return WindowsCodePage(CP_UTF8).narrow(text);
}

// Devices, reserved names and the system's own namespaces name no file to read, nor do
// wildcards; a long path to a file does.
TEST(WindowsFileAccessTest, ExistenceAndOpeningRefuseDevicesAndNamespaces) {
    TempDir dir;
    const std::u16string file = dir.write("run.rec", std::vector<unsigned char>{1}).u16string();
    const struct {
        std::u16string path;
        bool accepted;
    } cases[] = {
        {u"\\\\?\\" + file, true},
        {(dir.path() / u"*.rec").u16string(), false},
        {u"NUL", false},
        {u"CON", false},
        {u"\\\\.\\PhysicalDrive0", false},
        {u"\\\\?\\GLOBALROOT\\Device\\Null", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Printable(c.path));
        EXPECT_EQ(FileExists(c.path), c.accepted);
        EXPECT_EQ(ReadOnlyFile::open(c.path) != nullptr, c.accepted);
    }
}

// Another program may hold the file open for writing while it is read.
TEST(WindowsFileAccessTest, ReadsAndSkipsAlongsideAWriter) {
    TempDir dir;
    const auto file = dir.write("run.rec", std::vector<unsigned char>(100, 'x'));
    const win32::UniqueHandle writer = win32::OwnHandle(
        ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_NE(writer, nullptr);
    auto reader = ReadOnlyFile::open(file.u16string());
    ASSERT_NE(reader, nullptr);
    std::array<std::byte, 10> buffer{};
    EXPECT_EQ(reader->read(buffer), 10u);
    EXPECT_EQ(reader->skip(80), 80u);
    EXPECT_EQ(reader->skip(0xFFFFFFFFull), 10u);
    EXPECT_EQ(reader->read(buffer), 0u);
}

TEST(WindowsCodePageTest, ConvertsThroughTheGivenCodePage) {
    const WindowsCodePage latin(1252);
    EXPECT_EQ(latin.widen("\xE9"), u"\u00E9");
    EXPECT_EQ(latin.widen("\xA0"), u"\u00A0");
    EXPECT_EQ(latin.widen("\x80"), u"\u20AC");
    EXPECT_EQ(latin.widen(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
    EXPECT_EQ(latin.narrow(u"\u20AC\u00E9"), "\x80\xE9");
    EXPECT_EQ(latin.narrow(u"\u0100"), "A");  // best fit, as the conversion without flags gives
    EXPECT_EQ(latin.narrow(u"\u4E00"), "?");  // no best fit: the default character

    const WindowsCodePage utf8(CP_UTF8);
    EXPECT_EQ(utf8.narrow(u"\U0001F422"), "\xF0\x9F\x90\xA2");
    EXPECT_EQ(utf8.narrow(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
    EXPECT_EQ(latin.narrow(u""), "");
    EXPECT_EQ(utf8.widen(""), u"");
}

// Each ill-formed part becomes one replacement character, and the character after it is kept.
// Wine, where these tests run, drops the rest of the text after a lead byte that announces more
// bytes than remain, where Windows keeps it: each case leaves room for the bytes announced.
TEST(WindowsCodePageTest, AnIllFormedUtf8SequenceEndsAtTheNextCharacter) {
    const struct {
        const char* what;
        const char* bytes;
        std::u16string_view text;
    } cases[] = {
        {"a lead byte of two, cut short", "\xC3x", u"\uFFFDx"},
        {"a lead byte of three, cut short after its second byte", "\xE9\x80x", u"\uFFFDx"},
        {"a continuation byte on its own", "\x80x", u"\uFFFDx"},
        {"a byte that UTF-8 never uses", "\xFFx", u"\uFFFDx"},
        {"cut short by the end of the text", "x\xE9", u"x\uFFFD"},
    };
    const WindowsCodePage utf8(CP_UTF8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8.widen(c.bytes), c.text);
    }
}

}  // namespace
}  // namespace zelvan
