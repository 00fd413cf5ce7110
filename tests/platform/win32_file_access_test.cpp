// What only Windows has: devices, reserved names, namespaces, sharing, and its code pages.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_source.h"
#include "platform/file_exists.h"
#include "platform/read_only_file.h"
#include "platform/win32/handles.h"
#include "platform/win32/spelt_path.h"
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

std::wstring CurrentFolder() {
    std::wstring folder(::GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

// Back in the folder the test started in, whatever a case changed.
class CurrentFolderKept {
  public:
    CurrentFolderKept() : folder_(CurrentFolder()) {}
    ~CurrentFolderKept() { ::SetCurrentDirectoryW(folder_.c_str()); }
    CurrentFolderKept(const CurrentFolderKept&) = delete;
    CurrentFolderKept& operator=(const CurrentFolderKept&) = delete;

  private:
    std::wstring folder_;
};

// The folders are resolved as any path is; the last name is kept as it is spelt.
TEST(WindowsFileAccessTest, SpeltPathKeepsTheLastNameAsSpelt) {
    const std::wstring here = CurrentFolder();
    const std::wstring hereSlash = L"\\\\?\\" + (here.back() == L'\\' ? here : here + L'\\');
    const struct {
        std::wstring path;
        std::wstring spelt;
    } cases[] = {
        {L"C:\\td\\b.rec.", L"\\\\?\\C:\\td\\b.rec."},
        {L"C:/td/sp.rec ", L"\\\\?\\C:\\td\\sp.rec "},
        {L"C:\\td\\..\\x\\.\\nul.rec", L"\\\\?\\C:\\x\\nul.rec"},
        {L"C:\\td\\COM1.rec", L"\\\\?\\C:\\td\\COM1.rec"},
        {L"C:\\td\\run.rec. . ", L"\\\\?\\C:\\td\\run.rec. . "},
        {L"\\\\server\\share\\a.rec.", L"\\\\?\\UNC\\server\\share\\a.rec."},
        {L"b.rec.", hereSlash + L"b.rec."},
        {L"sub\\CON.rec", hereSlash + L"sub\\CON.rec"},
        {here.substr(0, 2) + L"aux.rec", hereSlash + L"aux.rec"},
        // The system's own namespaces are kept; "." and ".." only the system resolves.
        {L"\\\\?\\C:\\td\\b.rec.", L"\\\\?\\C:\\td\\b.rec."},
        {L"\\\\.\\NUL", L"\\\\.\\NUL"},
        {L"C:\\td\\.", L"\\\\?\\C:\\td"},
        {L"C:\\td\\x\\..", L"\\\\?\\C:\\td"},
        {L"C:\\td\\", L"\\\\?\\C:\\td\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Printable(std::u16string(c.path.begin(), c.path.end())));
        const std::optional<std::wstring> spelt = win32::SpeltPath(c.path);
        ASSERT_TRUE(spelt.has_value());
        EXPECT_EQ(*spelt, c.spelt);
    }
}

// Each of these names stands for another file, or a device, to a plain Windows path: beside
// "b.rec", "b.rec." would read as "b.rec"; alone, "only.rec." as a missing "only.rec"; "nul.rec"
// as the null device. Named in any spelling, each is found and read as itself.
TEST(WindowsFileAccessTest, NamesTheSystemWouldTrimOrReserveAreTheirOwnFiles) {
    TempDir dir;
    const std::string names[] = {"b.rec",   "b.rec.",  "sp.rec",  "sp.rec ", "only.rec.",
                                 "CON.rec", "nul.rec", "aux.rec", "COM1.rec"};
    for (const std::string& name : names) {
        dir.write(name, name);
    }
    const CurrentFolderKept kept;
    ASSERT_NE(::SetCurrentDirectoryW(dir.path().c_str()), 0);
    const std::u16string folder = dir.path().u16string();
    std::u16string slashed = folder;
    std::replace(slashed.begin(), slashed.end(), u'\\', u'/');
    for (const std::string& name : names) {
        const std::u16string own(name.begin(), name.end());
        for (const std::u16string& path : {folder + u'\\' + own, slashed + u'/' + own, own}) {
            SCOPED_TRACE(Printable(path));
            EXPECT_TRUE(FileExists(path));
            const auto file = ReadOnlyFile::open(path);
            ASSERT_NE(file, nullptr);
            std::string read(name.size() + 1, '\0');
            read.resize(file->read(std::as_writable_bytes(std::span(read))));
            EXPECT_EQ(read, name);
            EXPECT_EQ(ReadOnlyFile::whyNotOpened(path), "");
        }
    }
    // What a plain path would have found in its place is not there.
    EXPECT_FALSE(FileExists(folder + u"\\only.rec"));
    EXPECT_EQ(ReadOnlyFile::open(u"only.rec"), nullptr);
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
