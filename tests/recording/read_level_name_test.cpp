#include "recording/read_level_name.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/non_regular_files.h"
#include "tests/support/recording_bytes.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

using testing::RecordingBuilder;

std::u16string NameOf(const std::vector<std::byte>& file) {
    MemoryByteSource source(file);
    return ReadLevelNameFrom(source, Utf8CodePage());
}

std::vector<std::byte> HeaderWithName(std::string_view field) {
    return RecordingBuilder().u32(7).fill(12, 'B').fill(4, 'W').text(field).bytes();
}

TEST(ReadLevelName, NameFieldIsCutAtTheFirstZeroWidenedAndTrimmed) {
    const struct {
        const char* name;
        std::string field;  // all 12 bytes of levelFileName
        std::u16string expected;
    } cases[] = {
        {"twelve characters, no terminator", "QWQUU001.LEV", u"QWQUU001.LEV"},
        {"bytes after the first zero are ignored", std::string("ABCDEFGHIJ\0Z", 12), u"ABCDEFGHIJ"},
        {"first byte zero", std::string("\0WQUU001.LEV", 12), u""},
        {"blanks and controls trimmed, inner space kept", "  AB CDEFG\t ", u"AB CDEFG"},
        {"controls below 0x20 are trimmed too", "\x01\x1FQWQ.LEV\x7F\x02\x03", u"QWQ.LEV\x7F"},
        {"twelve spaces", "            ", u""},
        {"UTF-8 letter", std::string("\xC3\xA9t\xC3\xA9.LEV\0\0\0", 12), u"\u00E9t\u00E9.LEV"},
        {"no-break space is above 0x20 and stays",
         std::string("\xC2\xA0X\xC2\xA0\0\0\0\0\0\0\0", 12), u"\u00A0X\u00A0"},
        {"invalid UTF-8 becomes U+FFFD", "\xE9QWQ.LEV\xFF   ", u"\uFFFDQWQ.LEV\uFFFD"},
        {"a sequence cut by the field end", "QWQUU001.L\xE2\x82", u"QWQUU001.L\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.field.size(), 12u);
        EXPECT_EQ(NameOf(HeaderWithName(c.field)), c.expected);
        // Frames and events are not needed, and what follows the header changes nothing.
        auto longer = HeaderWithName(c.field);
        longer.insert(longer.end(), 40, std::byte{'x'});
        EXPECT_EQ(NameOf(longer), c.expected);
    }
}

// Which byte of a file of `length` bytes ends up in position `position` of the name buffer, or
// -1 when no read reached it: the three reads store from the buffer's start, and the last one
// that got as far as the position wins.
int SourceOffset(std::size_t length, std::size_t position) {
    struct Read {
        std::size_t start;
        std::size_t size;
    };
    int offset = -1;
    for (const Read read : {Read{4, 12}, Read{16, 4}, Read{20, 12}}) {
        if (position < read.size && read.start + position < length) {
            offset = static_cast<int>(read.start + position);
        }
    }
    return offset;
}

TEST(ReadLevelName, HeaderCutShortAtEveryLength) {
    // Distinct printable bytes, none of them zero or trimmed, show which read left each one.
    std::vector<std::byte> full;
    for (std::uint8_t i = 0; i < 40; ++i) {
        full.push_back(std::byte{static_cast<std::uint8_t>('A' + i)});
    }
    for (std::size_t length = 0; length <= full.size(); ++length) {
        SCOPED_TRACE(::testing::Message() << length << "-byte file");
        std::u16string expected;
        for (std::size_t position = 0; position < 12; ++position) {
            const int offset = SourceOffset(length, position);
            if (offset < 0) {
                break;  // positions no read stored are zero and end the name
            }
            expected += static_cast<char16_t>('A' + offset);
        }
        EXPECT_EQ(NameOf(std::vector(full.begin(), full.begin() + static_cast<long>(length))),
                  expected);
    }
}

TEST(ReadLevelName, OpensTheFileByThePathsEightBitForm) {
    testing::TempDir folder;
    const auto file = folder.write("r\xC3\xA9play.rec", HeaderWithName("QWQUU001.LEV"));
    EXPECT_EQ(ReadLevelName(testing::Utf16Path(file), *ReadSystemCodePage()), u"QWQUU001.LEV");
}

TEST(ReadLevelName, WhatCannotBeOpenedGivesTheEmptyName) {
    testing::TempDir folder;
    const auto missing = folder.path() / "missing.rec";
    std::vector<testing::NonRegularFile> cases = {
        {"folder", folder.path()},
        {"missing file", missing},
        {"empty path", ""},
    };
    for (testing::NonRegularFile& special : testing::MakeNonRegularFiles(folder.path())) {
        cases.push_back(std::move(special));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadLevelName(c.path.u16string(), Utf8CodePage()), u"");
    }
}

}  // namespace
}  // namespace zelvan
