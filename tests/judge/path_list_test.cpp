// The lists of paths as the tools that write them make them: UTF-8 with and without its byte
// order mark, UTF-16 with its mark, and what cannot be a name, each fed whole and a byte at a
// time.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "judge/collect_recordings.h"
#include "judge/path_list.h"

namespace zelvan {
namespace {

using namespace std::string_literals;

struct Decoded {
    std::vector<std::string> paths;     // as PathBytes has them
    std::vector<std::string> messages;  // "subject: message", notes marked "(note) "
};

Decoded Decode(std::string_view bytes, bool nulSeparated, bool byteByByte) {
    std::vector<NativePath> paths;
    std::vector<PathMessage> messages;
    PathListDecoder decoder("paths.list", nulSeparated, paths, messages);
    if (byteByByte) {
        for (const char byte : bytes) {
            decoder.feed(std::string_view(&byte, 1));
        }
    } else {
        decoder.feed(bytes);
    }
    decoder.finish();
    Decoded decoded;
    for (const NativePath& path : paths) {
        decoded.paths.push_back(PathBytes(path));
    }
    for (const PathMessage& message : messages) {
        decoded.messages.push_back((message.problem ? "" : "(note) ") + PathBytes(message.path) +
                                   ": " + message.message);
    }
    return decoded;
}

// Each UTF-16 code unit of `text` (ASCII and U+0101 only) in the byte order given.
std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

const std::string kLittleEndianMark = "\xFF\xFE";
const std::string kBigEndianMark = "\xFE\xFF";

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

TEST(PathListDecoder, TakesUtf8AndUtf16AsWindowsToolsWriteThem) {
    const std::string aMacron = "C:\\pair\\\xC4\x81.rec";
    const struct {
        const char* name;
        std::string bytes;
        bool nulSeparated;
        std::vector<std::string> paths;
        std::vector<std::string> messages;
    } cases[] = {
        {"UTF-8 without a mark", "a.rec\n\nb.rec", false, {"a.rec", "b.rec"}, {}},
        // Notepad's "UTF-8 with BOM", PowerShell 5's -Encoding UTF8.
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF" + aMacron + "\nb.rec\n",
         false,
         {aMacron, "b.rec"},
         {}},
        {"the mark only at the start",
         "a.rec\n\xEF\xBB\xBF"
         "b.rec",
         false,
         {"a.rec",
          "\xEF\xBB\xBF"
          "b.rec"},
         {}},
        // PowerShell 5's ">" and Out-File: UTF-16 little-endian with its mark.
        {"UTF-16 little-endian",
         kLittleEndianMark + Utf16(u"C:\\pair\\\u0101.rec\nb.rec\n", false),
         false,
         {aMacron, "b.rec"},
         {}},
        {"UTF-16 big-endian",
         kBigEndianMark + Utf16(u"C:\\pair\\\u0101.rec\nb.rec", true),
         false,
         {aMacron, "b.rec"},
         {}},
        {"UTF-16 separated by NUL",
         kLittleEndianMark + Utf16(u"a.rec\0b.rec\0"s, false),
         true,
         {"a.rec", "b.rec"},
         {}},
        {"the mark alone", kLittleEndianMark, false, {}, {}},
        {"nothing", "", false, {}, {}},
        // cmd /u writes UTF-16 without the mark: every line holds NUL bytes.
        {"UTF-16 without its mark",
         Utf16(u"a.rec\nb.rec", false),
         false,
         {},
         {"paths.list: line 1 holds a NUL byte, which no name holds (is it UTF-16 without its "
          "byte order mark?), not judged: a\0.\0r\0e\0c\0"s,
          "paths.list: line 2 holds a NUL byte, which no name holds (is it UTF-16 without its "
          "byte order mark?), not judged: \0b\0.\0r\0e\0c\0"s}},
        {"half a code unit at the end",
         kLittleEndianMark + Utf16(u"a.rec\nb", false) + "x",
         false,
         {"a.rec"},
         {"paths.list: line 2 ends in half a UTF-16 code unit, not judged: bx"}},
        {"a NUL in a UTF-16 line",
         kLittleEndianMark + Utf16(u"a\0b\nc"s, false),
         false,
         {"c"},
         {"paths.list: line 1 holds a NUL character, which no name holds, not judged: a\0b"s}},
    };
    for (const auto& c : cases) {
        for (const bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byteByByte ? ", a byte at a time" : ", whole"));
            const Decoded decoded = Decode(c.bytes, c.nulSeparated, byteByByte);
            EXPECT_EQ(decoded.paths, c.paths);
            EXPECT_EQ(decoded.messages, c.messages);
        }
    }
}

// What a name cannot hold differs: Windows names are UTF-16, so a list's bytes must be UTF-8 and
// a lone surrogate is a name; POSIX names are bytes, which UTF-16 cannot spell with a lone
// surrogate.
TEST(PathListDecoder, WhatCannotBeANameIsReportedWithItsLine) {
    {
        SCOPED_TRACE("bytes in a console's code page (Latin-1)");
        const Decoded decoded = Decode("a.rec\nC:\\caf\xE9.rec\nb.rec", false, false);
        if (kWindows) {
            EXPECT_EQ(decoded.paths, (std::vector<std::string>{"a.rec", "b.rec"}));
            EXPECT_EQ(decoded.messages,
                      std::vector<std::string>{
                          "paths.list: line 2 is neither UTF-8 nor UTF-16 with its byte order "
                          "mark (see Lists in --help), not judged: C:\\caf\xE9.rec"});
        } else {
            EXPECT_EQ(decoded.paths,
                      (std::vector<std::string>{"a.rec", "C:\\caf\xE9.rec", "b.rec"}));
            EXPECT_TRUE(decoded.messages.empty());
        }
    }
    {
        SCOPED_TRACE("a lone surrogate in UTF-16");
        const Decoded decoded =
            Decode(kLittleEndianMark + Utf16(u"a\xD800.rec\nb.rec", false), false, false);
        if (kWindows) {
            EXPECT_EQ(decoded.paths, (std::vector<std::string>{"a\xED\xA0\x80.rec", "b.rec"}));
            EXPECT_TRUE(decoded.messages.empty());
        } else {
            EXPECT_EQ(decoded.paths, std::vector<std::string>{"b.rec"});
            EXPECT_EQ(decoded.messages,
                      std::vector<std::string>{"paths.list: line 1 is not valid UTF-16 (a lone "
                                               "surrogate), not judged: a\xED\xA0\x80.rec"});
        }
    }
}

// On Windows a console writes each name in its code page, the ones it cannot hold in their best
// fit: ā.rec comes as a.rec, beside the real a.rec. The repeat says so, and the file is judged
// once, as any file met twice.
TEST(PathListDecoder, ALineSpeltAsAnEarlierOneSaysWhereItMayComeFrom) {
    const Decoded decoded =
        Decode("C:\\pair\\a.rec\r\nC:\\pair\\b.rec\r\nC:\\pair\\a.rec\r\n", false, false);
    if (!kWindows) {
        EXPECT_EQ(decoded.paths.size(), 3U);
        EXPECT_TRUE(decoded.messages.empty());
        return;
    }
    EXPECT_EQ(decoded.paths, (std::vector<std::string>{"C:\\pair\\a.rec", "C:\\pair\\b.rec"}));
    EXPECT_EQ(decoded.messages,
              std::vector<std::string>{
                  "(note) C:\\pair\\a.rec: listed again on line 3 (first on line 1), not judged "
                  "again; if the list came through a console (dir, a pipe in cmd), its code page "
                  "may have given another name this spelling: see Lists in --help"});
}

}  // namespace
}  // namespace zelvan
