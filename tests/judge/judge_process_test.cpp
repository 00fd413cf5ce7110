// Runs the built zelvan-judge as a process on folders of recordings made here, and checks its
// exact output and exit status.

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "standings/record_format.h"
#include "tests/judge/judge_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace zelvan::judge_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// runs/
//   folder.rec/data.bin         skipped in a walk: the mark is in a folder's name, not its own
//   good.rec                    right level, 15.49 s, scores 102
//   mixed.Rec, notes.txt        skipped: no ".rec" or ".REC"
//   nested/slow.REC             right level, 6.86 s: outside the window
//   loop -> .                   a link is not followed
//   wrong.rec                   the level name in lower case
class JudgeProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string inWindow = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
        temp_.write("runs/good.rec", inWindow);
        temp_.write("runs/wrong.rec", RecordingBytes("qwquu001.lev", {{6.77, 0}}));
        temp_.write("runs/nested/slow.REC", RecordingBytes("QWQUU001.LEV", {{3.0, 0}}));
        // One finish at 2.0, then a later event at another time: not finished, 1 apple.
        temp_.write("runs/folder.rec/data.bin",
                    RecordingBytes("QWQUU001.LEV", {{2.0, 0}, {3.0, 5}}));
        temp_.write("runs/mixed.Rec", inWindow);
        temp_.write("runs/notes.txt", inWindow);
        temp_.makeLink("runs/loop", ".");
    }

    ProcessResult judge(const std::vector<std::string>& arguments) const {
        return RunJudgeProcess(arguments, temp_.utf8Path());
    }

    testing::TempDir temp_;
};

TEST_F(JudgeProcessTest, TextFormatShowsTheWindowLinesPerRecording) {
    const ProcessResult result = judge({"runs", "missing.rec"});
    // The missing path is reported, and its record is still there.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "zelvan-judge: missing.rec: no such file or folder\n");
    EXPECT_EQ(result.out,
              Native("runs/good.rec\n"
                     "Level: QWQUU001.LEV\n"
                     "Time:      0:15,49\n"
                     "Points: 102\n"
                     "\n"
                     "runs/nested/slow.REC\n"
                     "Level: QWQUU001.LEV\n"
                     "Time:      0:06,86\n"
                     "Points: ERROR: Time has to be between 10 and 20 seconds! NO POINTS!\n"
                     "\n"
                     "runs/wrong.rec\n"
                     "Level: qwquu001.lev\n"
                     "Time:      0:15,49\n"
                     "Points: ERROR: WRONG LEVEL! NO POINTS!\n"
                     "\n"
                     "missing.rec\n"
                     "Level: \n"
                     "Time: \n"
                     "Points: \n"));
}

// A file name with a control character, and how tsv shows it. Windows names hold no C0 control,
// but they may hold a C1 one.
#ifdef _WIN32
constexpr const char* kOddName = "odd\xC2\x9Bname.bin";
constexpr const char* kOddNameInTsv = "odd\\xC2\\x9Bname.bin";
#else
constexpr const char* kOddName = "odd\tname.bin";
constexpr const char* kOddNameInTsv = "odd\\x09name.bin";
#endif

TEST_F(JudgeProcessTest, TsvFormatHasOneEscapedRowPerRecording) {
    // A file argument is judged as given, whatever its name: this one has no mark and a control.
    temp_.write(kOddName, RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
    const ProcessResult result =
        judge({"--format", "tsv", Native("runs/nested"), Native("runs/good.rec"),
               Native("runs/wrong.rec"), kOddName, Native("runs/folder.rec/data.bin")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              NativeEscaped(
                  "path\tlevel\tresult\thundredths\tapples\tpoints\tverdict\n"
                  "runs/nested/slow.REC\tQWQUU001.LEV\t0:06,86\t686\t\t\ttime outside window\n"
                  "runs/good.rec\tQWQUU001.LEV\t0:15,49\t1549\t\t102\tscored\n"
                  "runs/wrong.rec\tqwquu001.lev\t0:15,49\t1549\t\t\twrong level\n" +
                  std::string(kOddNameInTsv) +
                  "\t\t\t\t\t\trefused\n"
                  "runs/folder.rec/data.bin\tQWQUU001.LEV\t1 apple\t\t1\t\ttime outside window\n"));
}

// "--format=json" is the same as "--format json"; named paths come first, in their order, then
// what the folder holds; a named file is judged whatever its name (the formats' own details are
// checked where they are written). The folder holds only files named before it: each is judged
// once, where it is first met, and the repeat is noted without changing the exit status.
TEST_F(JudgeProcessTest, FormatAfterAnEqualsSignAndNamedPathsInTheirOrder) {
    const ProcessResult result =
        judge({"--format=json", Native("runs/notes.txt"), Native("runs/good.rec"),
               Native("runs/wrong.rec"), Native("runs/nested/slow.REC"), "runs"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err,
              Native("zelvan-judge: runs/good.rec: the same file as runs/good.rec, not judged "
                     "again\n"
                     "zelvan-judge: runs/nested/slow.REC: the same file as runs/nested/slow.REC, "
                     "not judged again\n"
                     "zelvan-judge: runs/wrong.rec: the same file as runs/wrong.rec, not judged "
                     "again\n"));
    std::vector<std::string> judged;
    std::size_t start = 0;
    for (std::size_t end = result.out.find('\n'); end != std::string::npos;
         start = end + 1, end = result.out.find('\n', start)) {
        const auto object = nlohmann::json::parse(result.out.substr(start, end - start));
        judged.push_back(object["path"].get<std::string>() + ": " +
                         object["verdict"].get<std::string>());
    }
    EXPECT_EQ(start, result.out.size());
    EXPECT_THAT(judged,
                ElementsAre(Native("runs/notes.txt: refused"), Native("runs/good.rec: scored"),
                            Native("runs/wrong.rec: wrong level"),
                            Native("runs/nested/slow.REC: time outside window")));
}

// No recordings, no error: every format still writes what frames the records.
TEST_F(JudgeProcessTest, EmptyFolderGivesNoRecords) {
    temp_.makeFolder("empty");
    for (const NamedOutputFormat& named : kOutputFormats) {
        SCOPED_TRACE(named.name);
        const ProcessResult result = judge({"--format", std::string(named.name), "empty"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        std::string framing;
        AppendHeader({named.format, false}, framing);
        AppendFooter({named.format, false}, framing);
        EXPECT_EQ(result.out, framing);
    }
}

TEST_F(JudgeProcessTest, NameThatIsNotUtf8IsReportedAndTheRestJudged) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows names are UTF-16 text: no name holds a stray byte";
#endif
    temp_.write("bad/run\xff.rec", RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
    temp_.write("bad/fine.rec", RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
    const ProcessResult result = judge({"--format", "tsv", "bad", "direct\xfe.rec"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out,
              "path\tlevel\tresult\thundredths\tapples\tpoints\tverdict\n"
              "bad/fine.rec\tQWQUU001.LEV\t0:15,49\t1549\t\t102\tscored\n");
    // The names are shown escaped: stderr carries no byte that is not UTF-8.
    EXPECT_THAT(result.err, HasSubstr("bad/run\\xFF.rec: the name is not valid"));
    EXPECT_THAT(result.err, HasSubstr("direct\\xFE.rec: the name is not valid"));
}

TEST_F(JudgeProcessTest, HelpVersionAndUsageErrors) {
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* outHas;  // nullptr: stdout must stay empty
        const char* errHas;  // nullptr: stderr must stay empty
    } cases[] = {
        {{"--help"}, 0, "Exit status:", nullptr},
        {{"--version"}, 0, "zelvan-judge " ZELVAN_PROJECT_VERSION "\n", nullptr},
        {{}, 2, nullptr, "no paths given"},
        {{"--format", "tsv"}, 2, nullptr, "no paths given"},
        {{"--format", "xml", "runs"},
         2,
         nullptr,
         "unknown format \"xml\": use text, csv, tsv, json, html or markdown\n"},
        {{"--format", "html", "--title", "Cup <1>", "runs"}, 0, "<h1>Cup &lt;1&gt;</h1>", nullptr},
        {{"--title", "Cup", "runs"}, 2, nullptr, "--title is for --format html only"},
        {{"--format", "markdown", "--title", "Cup", "runs"}, 2, nullptr, "--title is for"},
        {{"--format", "html", "--title"}, 2, nullptr, "--title"},
        {{"--format", "\x1b[2J", "runs"}, 2, nullptr, "unknown format \"\\x1B[2J\""},
        {{"--bogus\x1b[2J", "runs"}, 2, nullptr, "--bogus\\x1B[2J"},
        {{"--format"}, 2, nullptr, "--format"},
        {{"--bogus", "runs"}, 2, nullptr, "--bogus"},
        {{"-0", "runs"}, 2, nullptr, "separates the paths of a --files-from list"},
        {{"--files-from"}, 2, nullptr, "--files-from"},
        {{"--by-player", "runs"}, 2, nullptr, "--by-player ranks players: use it with --rank"},
        {{"--rank", "--player-from", "^(x)", "runs"},
         2,
         nullptr,
         "--player-from tells the players of --by-player"},
        {{"--rank", "--by-player", "--player-from", "[a-z]+_", "runs"}, 2, nullptr, "has no group"},
        {{"--rank", "--by-player", "--player-from", "([a-z", "runs"},
         2,
         nullptr,
         "is not a regular expression"},
        {{"--rank", "--by-player", "--player-from"}, 2, nullptr, "--player-from"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ProcessResult result = judge(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        if (c.outHas != nullptr) {
            EXPECT_THAT(result.out, HasSubstr(c.outHas));
        } else {
            EXPECT_THAT(result.out, IsEmpty());
        }
        if (c.errHas != nullptr) {
            EXPECT_THAT(result.err, HasSubstr(c.errHas));
        } else {
            EXPECT_THAT(result.err, IsEmpty());
        }
    }
}

// Records, help and version alike.
TEST_F(JudgeProcessTest, OutputThatCannotBeWrittenIsAnError) {
    for (const char* argument : {"runs", "--help", "--version"}) {
        SCOPED_TRACE(argument);
        const testing::ChildCommand command{.program = ZELVAN_JUDGE_EXE,
                                            .arguments = {argument},
                                            .workingFolder = temp_.path(),
                                            .output = testing::ChildOutput::failing};
        const testing::ChildResult result = testing::RunProgram(command);
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_EQ(result.err, "zelvan-judge: the output could not be written\n");
    }
}

TEST_F(JudgeProcessTest, DoubleDashAllowsPathsThatLookLikeOptions) {
    temp_.write("-x.rec", RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
    const ProcessResult result = judge({"--format", "tsv", "--", "-x.rec"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "path\tlevel\tresult\thundredths\tapples\tpoints\tverdict\n"
              "-x.rec\tQWQUU001.LEV\t0:15,49\t1549\t\t102\tscored\n");
}

#ifdef _WIN32
// The folder as a path rooted on its drive: C:\a\b as /a/b. Wine takes a path that starts with
// "/" for one of its host's, so there the folder's host path is the rooted one.
std::string RootedPath(const testing::TempDir& folder) {
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    const FARPROC found =
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    if (found != nullptr) {
        const auto toUnix = reinterpret_cast<UnixFileName>(reinterpret_cast<void (*)()>(found));
        char* unix = toUnix(folder.path().c_str());
        const std::string path = unix != nullptr ? unix : "";
        ::HeapFree(::GetProcessHeap(), 0, unix);
        return path;
    }
    std::string path = folder.utf8Path();
    path.erase(0, path.find(':') + 1);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
#endif

// A path that starts with "/" is a path, also on Windows, where it is rooted on the current
// drive and the parser's Windows-style options would take it for one.
TEST_F(JudgeProcessTest, PathStartingWithASlashIsAPath) {
#ifdef _WIN32
    const std::string rooted = RootedPath(temp_) + "/runs/good.rec";
#else
    const std::string rooted = temp_.utf8Path() + "/runs/good.rec";
#endif
    ASSERT_EQ(rooted.front(), '/');
    const ProcessResult result = judge({"--format", "tsv", rooted});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "path\tlevel\tresult\thundredths\tapples\tpoints\tverdict\n" + rooted +
                              "\tQWQUU001.LEV\t0:15,49\t1549\t\t102\tscored\n");
}

// A file name that would clear a terminal's screen and turn on bold, and how the output shows it.
// Windows names hold no C0 control (ESC), so there the same is done by C1's CSI alone.
#ifdef _WIN32
constexpr const char* kForgedName =
    "\xC2\x9B"
    "2J\xC2\x9B"
    "1m.rec";
constexpr const char* kForgedNameShown = "\\xC2\\x9B2J\\xC2\\x9B1m.rec";
#else
constexpr const char* kForgedName =
    "\x1B[2J\xC2\x9B"
    "1m.rec";
constexpr const char* kForgedNameShown = "\\x1B[2J\\xC2\\x9B1m.rec";
#endif

// A competitor's recording names its level "X", a line feed and "Points: 15" (twelve bytes,
// the whole name field), and file names carry ESC sequences and a C1 control, found in a walk
// and named: nothing of it reaches the output or a message raw. (Each format's escaping is
// checked where the format is written.)
TEST_F(JudgeProcessTest, ForgedNamesComeOutEscaped) {
    temp_.write("forged/" + std::string(kForgedName), RecordingBytes("X\nPoints: 15", {{6.77, 0}}));
    const std::string shown = kForgedNameShown;
    const ProcessResult result = judge({"forged", Native("forged/\x1b]0;gone\x07.rec")});
    EXPECT_EQ(result.out, Native("forged/" + shown +
                                 "\n"
                                 "Level: X\\x0APoints: 15\n"
                                 "Time:      0:15,49\n"
                                 "Points: ERROR: WRONG LEVEL! NO POINTS!\n"
                                 "\n"
                                 "forged/\\x1B]0;gone\\x07.rec\n"
                                 "Level: \n"
                                 "Time: \n"
                                 "Points: \n"));
    EXPECT_EQ(result.err, Native("zelvan-judge: forged/\\x1B]0;gone\\x07.rec: no such file or "
                                 "folder\n"));
}

// One record per named path, even for a path that is not there or cannot be looked at; each
// is reported and makes the exit status 1.
TEST_F(JudgeProcessTest, NamedPathsThatAreMissingOrCannotBeExaminedExitWithOne) {
    // A link to itself: examining it fails (too many levels of links), even for root.
    temp_.makeLink("runs/self", "self");
    const bool linked = std::filesystem::is_symlink(
        std::filesystem::symlink_status(testing::Utf8Path(temp_.utf8Path() + "/runs/self")));
    const struct {
        const char* path;
        const char* err;
        bool throughLink;
    } cases[] = {
        {"missing.rec", "zelvan-judge: missing.rec: no such file or folder\n", false},
        {"runs/nothing/run.rec", "zelvan-judge: runs/nothing/run.rec: no such file or folder\n",
         false},
        {"runs/self/run.rec", "zelvan-judge: runs/self/run.rec: cannot examine: ", true},
        {"runs/self", "zelvan-judge: runs/self: cannot examine: ", true},
    };
    for (const auto& c : cases) {
        if (c.throughLink && !linked) {
            continue;
        }
        SCOPED_TRACE(c.path);
        const ProcessResult result =
            judge({"--format", "tsv", Native(c.path), Native("runs/good.rec")});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.err, ::testing::StartsWith(Native(c.err)));
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        EXPECT_EQ(result.out,
                  NativeEscaped("path\tlevel\tresult\thundredths\tapples\tpoints\tverdict\n" +
                                std::string(c.path) +
                                "\t\t\t\t\t\trefused\n"
                                "runs/good.rec\tQWQUU001.LEV\t0:15,49\t1549\t\t102\tscored\n"));
    }
    if (!linked) {
        GTEST_SKIP() << "no links can be made here (Wine makes none): the paths through a link "
                        "to itself were not examined";
    }
}

// The tsv row of one recording named `path` that scored 102 in 0:15,49.
std::string RowOf(const std::string& path) {
    return NativeEscaped(path) + "\tQWQUU001.LEV\t0:15,49\t1549\t\t102\tscored\n";
}

std::string TsvHeader() {
    std::string header;
    AppendHeader({OutputFormat::tsv, false}, header);
    return header;
}

// Names beyond ASCII are found in a folder, judged, and named right, in UTF-8 whatever the
// system's code page; each recording is read by its name as spelt, also where the code page
// lacks a character of it (1252 has no ✓). In the order of their UTF-8 bytes: z, é, ✓.
TEST_F(JudgeProcessTest, FolderOfNamesBeyondAsciiIsJudgedAndNamedRight) {
    const std::string bytes = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
    for (const char* name : {"marks/\xC3\xA9.rec", "marks/\xE2\x9C\x93.rec", "marks/z.rec"}) {
        temp_.write(name, bytes);
    }
    const ProcessResult result = judge({"--format", "tsv", "marks"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, TsvHeader() + RowOf("marks/z.rec") + RowOf("marks/\xC3\xA9.rec") +
                              RowOf("marks/\xE2\x9C\x93.rec"));
}

// Arguments reach the command as the system holds them (UTF-16 on Windows), not through a code
// page that may lack a character of the name: each named file is found, and a missing one is
// reported by its right name.
TEST_F(JudgeProcessTest, NamedPathsBeyondAsciiAreFound) {
    const std::string bytes = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
    temp_.write("\xE2\x9C\x93.rec", bytes);
    temp_.write("\xC3\xA9.rec", bytes);
    const ProcessResult found = judge({"--format", "tsv", "\xE2\x9C\x93.rec", "\xC3\xA9.rec"});
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_EQ(found.err, "");
    EXPECT_EQ(found.out, TsvHeader() + RowOf("\xE2\x9C\x93.rec") + RowOf("\xC3\xA9.rec"));

    const ProcessResult missing = judge({"--format", "tsv", "gone\xE2\x9C\x93.rec"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "zelvan-judge: gone\xE2\x9C\x93.rec: no such file or folder\n");
}

// "ā.rec" beside "a.rec", the name that a code page's best fit makes of it (1252 does): each
// recording keeps its own lines.
TEST_F(JudgeProcessTest, ALookAlikeNameKeepsItsOwnLines) {
    temp_.write("pair/a.rec", RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
    temp_.write("pair/\xC4\x81.rec", RecordingBytes("QWQUU002.LEV", {{3.0, 0}}));
    const ProcessResult result = judge({"pair"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, Native("pair/a.rec\n"
                                 "Level: QWQUU001.LEV\n"
                                 "Time:      0:15,49\n"
                                 "Points: 102\n"
                                 "\n"
                                 "pair/\xC4\x81.rec\n"
                                 "Level: QWQUU002.LEV\n"
                                 "Time:      0:06,86\n"
                                 "Points: ERROR: WRONG LEVEL! NO POINTS!\n"));
}

// Names that a plain Windows path would trim ("b.rec." read as "b.rec", "only.rec." as a missing
// "only.rec") or take for a device ("nul.rec"): each recording is judged as itself, whether the
// walk finds it, the command line names it or a list does. Elsewhere they are ordinary names.
TEST_F(JudgeProcessTest, NamesWindowsWouldTrimOrReserveAreJudgedAsThemselves) {
    const std::string scoring = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
    const std::string wrongLevel = RecordingBytes("QWQUU002.LEV", {{6.77, 0}});
    const struct {
        const char* path;
        bool scores;
    } files[] = {
        {"td/b.rec", true},     {"td/b.rec.", false},     {"td/sp.rec", true},
        {"td/sp.rec ", false},  {"td2/only.rec.", false}, {"dev/COM1.rec", true},
        {"dev/CON.rec", false}, {"dev/aux.rec", true},    {"dev/nul.rec", false},
    };
    std::string rows = TsvHeader();
    std::vector<std::string> named = {"--format", "tsv"};
    std::string list;
    for (const auto& file : files) {
        temp_.write(file.path, file.scores ? scoring : wrongLevel);
        rows += file.scores
                    ? RowOf(file.path)
                    : NativeEscaped(file.path) + "\tQWQUU002.LEV\t0:15,49\t1549\t\t\twrong level\n";
        named.push_back(Native(file.path));
        list += Native(file.path) + "\n";
    }
    temp_.write("paths.list", list);
    const struct {
        const char* what;
        std::vector<std::string> arguments;
    } cases[] = {
        {"walked", {"--format", "tsv", "td", "td2", "dev"}},
        {"named", named},
        {"listed", {"--format", "tsv", "--files-from", "paths.list"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessResult result = judge(c.arguments);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, rows);
    }
    // The name a plain path would have made of it names nothing.
    const ProcessResult trimmed = judge({"--format", "tsv", Native("td2/only.rec")});
    EXPECT_EQ(trimmed.exitCode, 1);
    EXPECT_EQ(trimmed.err, Native("zelvan-judge: td2/only.rec: no such file or folder\n"));
}

}  // namespace
}  // namespace zelvan::judge_test
