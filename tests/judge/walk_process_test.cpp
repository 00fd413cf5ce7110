// Runs zelvan-judge as a process on trees made here, for what makes a batch complete and
// honest: every recording found however deep; every file or folder that cannot be examined or
// entered reported; links inside a tree left alone unless asked for; each file judged once; a
// list of paths and the command line as one batch; and a progress meter that never lands among
// the records.

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "judge/collect_recordings.h"
#include "tests/judge/judge_fixture.h"
#include "tests/judge/judge_run.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace zelvan::judge_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string kTsvHeader = "path\tlevel\tresult\thundredths\tapples\tpoints\tverdict\n";

// The tsv row of a recording made by RecordingBytes with a finish at 6.77 (0:15,49).
std::string ScoredRow(const std::string& path, const std::string& level = "QWQUU001.LEV") {
    const bool scored = level == "QWQUU001.LEV";
    return NativeEscaped(path) + "\t" + level + "\t0:15,49\t1549\t\t" + (scored ? "102" : "") +
           "\t" + (scored ? "scored" : "wrong level") + "\n";
}

// ASCII text as UTF-16 little-endian after its byte order mark, as PowerShell 5's ">" writes it.
std::string Utf16WithMark(std::string_view ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// A recording `depth` folders named "d" below `top` (a folder in `temp`), however long its
// path: made, and removed again, one folder at a time from inside the last one. With `forks`,
// every one of those folders also holds a folder "e" with a recording of its own.
class DeepTree {
  public:
    DeepTree(const testing::TempDir& temp, const std::string& top, int depth,
             std::string_view bytes, bool forks = false)
        : depth_(depth), forks_(forks) {
#ifdef _WIN32
        top_ = L"\\\\?\\" + testing::Utf8Path(temp.utf8Path() + "\\" + top).wstring();
        std::wstring path = top_;
        ::CreateDirectoryW(path.c_str(), nullptr);
        const auto write = [&](const std::wstring& file) {
            std::ofstream(std::filesystem::path(file), std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        };
        for (int i = 0; i < depth; ++i) {
            if (forks) {
                ::CreateDirectoryW((path + L"\\e").c_str(), nullptr);
                write(path + L"\\e\\run.rec");
            }
            path += L"\\d";
            ::CreateDirectoryW(path.c_str(), nullptr);
        }
        file_ = path + L"\\run.rec";
        write(file_);
#else
        const int back = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::mkdir((temp.utf8Path() + "/" + top).c_str(), 0755);
        bool made = ::chdir((temp.utf8Path() + "/" + top).c_str()) == 0;
        const auto write = [&](const char* file) {
            std::ofstream(file, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        };
        for (int i = 0; made && i < depth; ++i) {
            if (forks) {
                made = ::mkdir("e", 0755) == 0;
                write("e/run.rec");
            }
            made = made && ::mkdir("d", 0755) == 0 && ::chdir("d") == 0;
        }
        if (made) {
            write("run.rec");
        }
        top_ = temp.utf8Path() + "/" + top;
        made_ = made && ::fchdir(back) == 0;
        ::close(back);
#endif
    }

    ~DeepTree() {
#ifdef _WIN32
        ::DeleteFileW(file_.c_str());
        std::wstring path = file_.substr(0, file_.size() - 8);
        for (int i = 0; i < depth_; ++i) {
            ::RemoveDirectoryW(path.c_str());
            path.resize(path.size() - 2);
            if (forks_) {
                ::DeleteFileW((path + L"\\e\\run.rec").c_str());
                ::RemoveDirectoryW((path + L"\\e").c_str());
            }
        }
#else
        const int back = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (::chdir(top_.c_str()) == 0) {
            int down = 0;
            while (down < depth_ && ::chdir("d") == 0) {
                ++down;
            }
            ::unlink("run.rec");
            for (; down > 0; --down) {
                if (::chdir("..") != 0 || ::rmdir("d") != 0) {
                    break;
                }
                if (forks_) {
                    ::unlink("e/run.rec");
                    ::rmdir("e");
                }
            }
        }
        [[maybe_unused]] const int returned = ::fchdir(back);
        ::close(back);
#endif
    }

    DeepTree(const DeepTree&) = delete;
    DeepTree& operator=(const DeepTree&) = delete;

    bool made() const {
#ifdef _WIN32
        return ::GetFileAttributesW(file_.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
        return made_;
#endif
    }

  private:
    int depth_;
    bool forks_;
#ifdef _WIN32
    std::wstring top_;
    std::wstring file_;
#else
    std::string top_;
    bool made_ = false;
#endif
};

// The path of the recording in a DeepTree, relative to the temporary folder.
std::string DeepPath(const std::string& top, int depth) {
    std::string path = top;
    for (int i = 0; i < depth; ++i) {
        path += "/d";
    }
    return path + "/run.rec";
}

// Deeper than a path the system takes in one piece: 4,096 bytes on Linux; 260 units on
// Windows, where only the extended form of a path goes further.
#ifdef _WIN32
constexpr int kDeep = 140;
#else
constexpr int kDeep = 2100;
#endif

TEST(WalkProcessTest, RecordingsDeeperThanAPathCanReachAreJudged) {
    const testing::TempDir temp;
    const DeepTree tree(temp, "deep", kDeep, RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
    ASSERT_TRUE(tree.made());
    const std::string path = DeepPath("deep", kDeep);
    temp.write("deep/near.rec", RecordingBytes("qwquu001.lev", {{6.77, 0}}));

    const ProcessResult found = RunJudgeProcess({"--format", "tsv", "deep"}, temp.utf8Path());
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_EQ(found.err, "");
    EXPECT_EQ(found.out, kTsvHeader + ScoredRow(path) + ScoredRow("deep/near.rec", "qwquu001.lev"));
#ifndef _WIN32
    // Named, the path is handed to the system as given, which refuses it: the record is there,
    // and the reason is reported.
    const ProcessResult named = RunJudgeProcess({"--format", "tsv", path}, temp.utf8Path());
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_EQ(named.err, "zelvan-judge: " + path + ": cannot examine: File name too long\n");
    EXPECT_EQ(named.out, kTsvHeader + path + "\t\t\t\t\t\trefused\n");
#endif
}

// Two folders at every level, down past where a path can reach, and (where a limit can be set)
// far fewer files allowed open than the tree is deep: a walk that held a handle per level, or
// went back to the root for each fork, would run out of handles or time. Every recording is
// found and judged, deepest first, since "d/" sorts before "e/".
TEST(WalkProcessTest, ForksAtEveryLevelOfADeepTreeAreJudgedWithFewHandles) {
    const testing::TempDir temp;
    const DeepTree tree(temp, "forks", kDeep, RecordingBytes("QWQUU001.LEV", {{6.77, 0}}), true);
    ASSERT_TRUE(tree.made());
    std::string expected = kTsvHeader + ScoredRow(DeepPath("forks", kDeep));
    for (int level = kDeep - 1; level >= 0; --level) {
        std::string path = "forks";
        for (int i = 0; i < level; ++i) {
            path += "/d";
        }
        expected += ScoredRow(path + "/e/run.rec");
    }
#ifdef _WIN32
    const ProcessResult result = RunJudgeProcess({"--format", "tsv", "forks"}, temp.utf8Path());
#else
    JudgeRun run;
    run.arguments = {"--format", "tsv", "forks"};
    run.workingFolder = temp.utf8Path();
    run.openFileLimit = 64;
    const JudgeRunResult result = RunJudgeAs(run);
    ASSERT_EQ(result.notStarted, "");
#endif
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, expected);
}

#ifndef _WIN32
// Files and folders that the user may not examine or enter: each is reported with the system's
// reason and makes the exit status 1, and the rest is judged.
TEST(WalkProcessTest, WhatCannotBeExaminedOrEnteredIsReported) {
    if (const std::string why = WhyNoPermissionTests(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const testing::TempDir temp;
    std::filesystem::permissions(temp.utf8Path(), std::filesystem::perms::all);
    const std::string bytes = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
    temp.write("runs/open/good.rec", bytes);
    temp.write("runs/listed/hidden.rec", bytes);
    temp.write("runs/listed/notes.txt", bytes);
    temp.write("runs/listed/sub/inner.rec", bytes);
    temp.write("runs/locked/inner.rec", bytes);
    // Listed but not entered: names can be read, but nothing below them reached.
    std::filesystem::permissions(temp.utf8Path() + "/runs/listed",
                                 std::filesystem::perms::owner_all |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
    std::filesystem::permissions(temp.utf8Path() + "/runs/locked", std::filesystem::perms::none);

    JudgeRun run;
    run.arguments = {"--format", "tsv", "runs"};
    run.workingFolder = temp.utf8Path();
    run.unprivileged = true;
    const JudgeRunResult result = RunJudgeAs(run);
    ASSERT_EQ(result.notStarted, "");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "zelvan-judge: runs/listed/hidden.rec: cannot examine: Permission denied\n"
              "zelvan-judge: runs/listed/sub: cannot read folder: Permission denied\n"
              "zelvan-judge: runs/locked: cannot read folder: Permission denied\n");
    EXPECT_EQ(result.out, kTsvHeader + ScoredRow("runs/open/good.rec"));
}

// A recording that is there but cannot be read gets the lines the window shows for it, which
// are no verdict on the run: it is reported too, found by the walk or named alike.
TEST(WalkProcessTest, RecordingThatCannotBeReadIsReportedBesideItsRecord) {
    if (const std::string why = WhyNoPermissionTests(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const testing::TempDir temp;
    std::filesystem::permissions(temp.utf8Path(), std::filesystem::perms::all);
    const std::string bytes = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
    temp.write("runs/good.rec", bytes);
    temp.write("runs/locked.rec", bytes);
    temp.write("named.rec", bytes);
    for (const char* locked : {"/runs/locked.rec", "/named.rec"}) {
        std::filesystem::permissions(temp.utf8Path() + locked, std::filesystem::perms::none);
    }

    JudgeRun run;
    run.arguments = {"--format", "tsv", "runs", "named.rec"};
    run.workingFolder = temp.utf8Path();
    run.unprivileged = true;
    const JudgeRunResult result = RunJudgeAs(run);
    ASSERT_EQ(result.notStarted, "");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "zelvan-judge: runs/locked.rec: cannot be read: Permission denied\n"
              "zelvan-judge: named.rec: cannot be read: Permission denied\n");
    const std::string unread = "\t\t\t\t\t\twrong level\n";
    EXPECT_EQ(result.out, kTsvHeader + ScoredRow("runs/good.rec") + "runs/locked.rec" + unread +
                              "named.rec" + unread);
}
#endif

// Inside a walked folder links are passed by, as file-finding tools do, so that a tree cannot
// lead the batch to files outside it; -L follows them, and a loop of links ends. A link named
// on the command line is followed either way.
TEST(WalkProcessTest, LinksInsideATreeAreFollowedOnlyWhenAsked) {
    const testing::TempDir temp;
    if (!LinksWork(temp)) {
        GTEST_SKIP() << "no links can be made here (Wine makes none)";
    }
    const std::string bytes = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
    temp.write("outside/secret.rec", RecordingBytes("SECRET.LEV", {{6.77, 0}}));
    temp.write("outside/more/deep.rec", bytes);
    temp.write("runs/good.rec", bytes);
    temp.makeLink("runs/shadow.rec", "../outside/secret.rec");
    temp.makeLink("runs/elsewhere", "../outside/more");
    temp.makeLink("runs/loop", ".");
    temp.makeLink("runs/gone.rec", "nothing.rec");

    const ProcessResult inside = RunJudgeProcess({"--format", "tsv", "runs"}, temp.utf8Path());
    EXPECT_EQ(inside.exitCode, 0);
    EXPECT_EQ(inside.err, "");
    EXPECT_EQ(inside.out, kTsvHeader + ScoredRow("runs/good.rec"));

    for (const char* follow : {"-L", "--follow"}) {
        SCOPED_TRACE(follow);
        const ProcessResult followed =
            RunJudgeProcess({follow, "--format", "tsv", "runs"}, temp.utf8Path());
        EXPECT_EQ(followed.exitCode, 0);
        EXPECT_EQ(followed.err,
                  "zelvan-judge: runs/loop: the same folder as runs, not walked again\n");
        EXPECT_EQ(followed.out, kTsvHeader + ScoredRow("runs/elsewhere/deep.rec") +
                                    ScoredRow("runs/good.rec") +
                                    ScoredRow("runs/shadow.rec", "SECRET.LEV"));
    }

    const ProcessResult named =
        RunJudgeProcess({"--format", "tsv", "runs/shadow.rec", "runs/elsewhere"}, temp.utf8Path());
    EXPECT_EQ(named.exitCode, 0);
    EXPECT_EQ(named.out, kTsvHeader + ScoredRow("runs/shadow.rec", "SECRET.LEV") +
                             ScoredRow("runs/elsewhere/deep.rec"));
}

// -L follows each link from the handle of the folder that holds it, so the system counts the
// hops of that link's own chain (up to its limit, 40 on Linux), not every hop on the way from
// the root: eight folders down through links that are each a chain of six (48 hops from the
// root) are judged; one chain longer than the system follows is reported with its reason.
TEST(WalkProcessTest, FollowedLinksCountTheirHopsOneLinkAtATime) {
    const testing::TempDir temp;
    if (!LinksWork(temp)) {
        GTEST_SKIP() << "no links can be made here (Wine makes none)";
    }
    temp.makeFolder("runs");
    temp.makeFolder("hops");
    std::string path = "runs";
    std::string folder = "runs";
    std::string hops = "../hops/";
    for (int level = 1; level <= 8; ++level) {
        // The link /lL leads to hops/L-1, and hops/L-1 to hops/L-5 one to the next, the last
        // to the folder away/fL.
        const std::string link = "/l" + std::to_string(level);
        const std::string hop = std::to_string(level) + "-";
        const std::string first = hop + "1";
        temp.makeLink(folder + link, hops + first);
        for (int k = 1; k < 5; ++k) {
            temp.makeLink("hops/" + (hop + std::to_string(k)), hop + std::to_string(k + 1));
        }
        folder = "away/f" + std::to_string(level);
        temp.makeFolder(folder);
        temp.makeLink("hops/" + (hop + "5"), "../" + folder);
        path += link;
        hops = "../../hops/";
    }
    temp.write(folder + "/run.rec", RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
    temp.write("target.rec", RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
    temp.makeLink("runs/far.rec", "../hops/far-1");
    for (int hop = 1; hop < 40; ++hop) {
        temp.makeLink("hops/far-" + std::to_string(hop), "far-" + std::to_string(hop + 1));
    }
    temp.makeLink("hops/far-40", "../target.rec");

    const ProcessResult result =
        RunJudgeProcess({"-L", "--format", "tsv", "runs"}, temp.utf8Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err,
              "zelvan-judge: runs/far.rec: cannot examine: Too many levels of symbolic links\n");
    EXPECT_EQ(result.out, kTsvHeader + ScoredRow(path + "/run.rec"));
}

// A file reached twice, through overlapping folders or a second name, is judged and ranked
// once, where it is first met; the repeat is noted and the exit status stays 0.
TEST(WalkProcessTest, EachRecordingIsJudgedOnce) {
    const testing::TempDir temp;
    temp.write("cup/alice/run.rec", RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
    temp.write("cup/bob/run.rec", RecordingBytes("QWQUU001.LEV", {{6.00, 0}}));
    temp.write("cup/carol/run.rec", RecordingBytes("QWQUU001.LEV", {{7.00, 0}}));
    const ProcessResult once =
        RunJudgeProcess({"--rank", "--format", "csv", "cup"}, temp.utf8Path());
    ASSERT_EQ(once.exitCode, 0);

    const ProcessResult twice = RunJudgeProcess(
        {"--rank", "--format", "csv", "cup", "cup", Native("cup/bob/run.rec"), Native("cup/alice")},
        temp.utf8Path());
    EXPECT_EQ(twice.exitCode, 0);
    EXPECT_EQ(twice.out, once.out);
    EXPECT_EQ(twice.err, Native("zelvan-judge: cup: the same folder as cup, not walked again\n"
                                "zelvan-judge: cup/bob/run.rec: the same file as cup/bob/run.rec, "
                                "not judged again\n"
                                "zelvan-judge: cup/alice: the same folder as cup/alice, not "
                                "walked again\n"));

    // Two names of one file in one folder.
    std::error_code error;
    std::filesystem::create_hard_link(testing::Utf8Path(temp.utf8Path() + "/cup/bob/run.rec"),
                                      testing::Utf8Path(temp.utf8Path() + "/cup/bob/same.rec"),
                                      error);
    if (error) {
        GTEST_SKIP() << "no second name for a file can be made here: " << error.message();
    }
    const ProcessResult named =
        RunJudgeProcess({"--rank", "--format", "csv", "cup"}, temp.utf8Path());
    EXPECT_EQ(named.exitCode, 0);
    EXPECT_EQ(named.out, once.out);
    EXPECT_EQ(named.err, Native("zelvan-judge: cup/bob/same.rec: the same file as cup/bob/run.rec, "
                                "not judged again\n"));
}

class PathListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        temp_.write("cup/alice/run.rec", RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
        temp_.write("cup/bob/run.rec", RecordingBytes("QWQUU001.LEV", {{6.00, 0}}));
        temp_.write("cup/carol/run.rec", RecordingBytes("QWQUU001.LEV", {{7.00, 0}}));
        temp_.write("cup/dave/run.rec", RecordingBytes("qwquu001.lev", {{6.77, 0}}));
    }

    // The batch as if every path had been named on the command line, in this order.
    std::string allNamed(const std::vector<std::string>& options) const {
        std::vector<std::string> arguments = options;
        for (const char* path : {"cup/carol", "cup/alice/run.rec", "cup/bob", "cup/dave"}) {
            arguments.push_back(Native(path));
        }
        const ProcessResult result = RunJudgeProcess(arguments, temp_.utf8Path());
        EXPECT_EQ(result.exitCode, 0);
        return result.out;
    }

    testing::TempDir temp_;
};

// The command line's paths, then the list's: one header, one byte order mark, one ranking.
TEST_F(PathListTest, ListAndCommandLineAreOneBatch) {
    const struct {
        const char* name;
        std::vector<std::string> options;
        std::string list;
    } cases[] = {
        {"lines, an empty one passed by, the last without its end",
         {},
         Native("cup/alice/run.rec\n\ncup/bob\ncup/dave")},
        {"NUL bytes", {"-0"}, Native(std::string("cup/alice/run.rec\0cup/bob\0cup/dave\0", 35))},
        {"NUL bytes, long option",
         {"--null"},
         Native(std::string("cup/alice/run.rec\0\0cup/bob\0cup/dave", 35))},
        {"UTF-8 with its byte order mark",
         {},
         "\xEF\xBB\xBF" + Native("cup/alice/run.rec\ncup/bob\ncup/dave\n")},
        {"UTF-16 with its byte order mark",
         {},
         Utf16WithMark(Native("cup/alice/run.rec\ncup/bob\ncup/dave"))},
#ifdef _WIN32
        // Windows names hold no carriage return: one before a line end is the line end's.
        {"lines ending in CR LF", {}, Native("cup/alice/run.rec\r\ncup/bob\r\ncup/dave\r\n")},
        // Notepad, and PowerShell 5's Out-File -Encoding UTF8 and ">".
        {"UTF-8 with its mark, CR LF",
         {},
         "\xEF\xBB\xBF" + Native("cup/alice/run.rec\r\ncup/bob\r\ncup/dave\r\n")},
        {"UTF-16 with its mark, CR LF",
         {},
         Utf16WithMark(Native("cup/alice/run.rec\r\ncup/bob\r\ncup/dave\r\n"))},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_.write("paths.list", c.list);
        for (const std::vector<std::string>& format :
             {std::vector<std::string>{"--rank", "--format", "csv"},
              std::vector<std::string>{"--format", "tsv"}}) {
            std::vector<std::string> arguments = format;
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            arguments.insert(arguments.end(), {"--files-from", "paths.list", Native("cup/carol")});
            const ProcessResult result = RunJudgeProcess(arguments, temp_.utf8Path());
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(result.err, "");
            EXPECT_EQ(result.out, allNamed(format));
        }
    }
}

#ifndef _WIN32
// "-" reads the list from standard input, as `find -print0 | zelvan-judge --files-from - -0`
// sends it; a name may then hold a line feed.
TEST_F(PathListTest, StandardInputIsAList) {
    temp_.write("cup/erin/line\nfeed.rec", RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
    JudgeRun run;
    run.arguments = {"--format", "tsv", "--files-from", "-", "-0"};
    run.workingFolder = temp_.utf8Path();
    run.input = std::string("cup/erin/line\nfeed.rec\0cup/bob/run.rec\0", 39);
    const JudgeRunResult result = RunJudgeAs(run);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, kTsvHeader + ScoredRow("cup/erin/line\\x0Afeed.rec") +
                              "cup/bob/run.rec\tQWQUU001.LEV\t0:13,73\t1373\t\t102\tscored\n");
}
#endif

// A list that cannot be read leaves paths out: reported, exit status 1; the rest is judged.
TEST_F(PathListTest, ListThatCannotBeReadIsReported) {
    temp_.makeFolder("folder.list");
    const struct {
        const char* list;
        const char* err;
    } cases[] = {
        {"missing.list", "zelvan-judge: missing.list: cannot read the list: No such file or "},
        {"folder.list", "zelvan-judge: folder.list: cannot read the list: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const ProcessResult result = RunJudgeProcess(
            {"--format", "tsv", "--files-from", c.list, Native("cup/dave")}, temp_.utf8Path());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_THAT(result.err, ::testing::StartsWith(c.err));
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
        EXPECT_EQ(result.out, kTsvHeader + ScoredRow("cup/dave/run.rec", "qwquu001.lev"));
    }
}

// A list that no tool writes for names: a line of bytes that are not UTF-8 cannot be a Windows
// name, and one holding a NUL (UTF-16 without its byte order mark, as cmd /u writes it) no name
// at all. Each is reported by its line, exit status 1; the rest is judged.
TEST_F(PathListTest, LinesThatCannotBeNamesAreReportedByTheirNumber) {
    std::string list = Native("cup/alice/run.rec\n") + std::string("c\0u\0p\0\n", 7);
#ifdef _WIN32
    list += "cup/caf\xE9.rec\n";
#endif
    temp_.write("paths.list", list + Native("cup/dave"));
    const ProcessResult result =
        RunJudgeProcess({"--format", "tsv", "--files-from", "paths.list"}, temp_.utf8Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, kTsvHeader + ScoredRow("cup/alice/run.rec") +
                              ScoredRow("cup/dave/run.rec", "qwquu001.lev"));
    std::string err =
        "zelvan-judge: paths.list: line 2 holds a NUL byte, which no name holds (is it UTF-16 "
        "without its byte order mark?), not judged: c\\x00u\\x00p\\x00\n";
#ifdef _WIN32
    err +=
        "zelvan-judge: paths.list: line 3 is neither UTF-8 nor UTF-16 with its byte order mark "
        "(see Lists in --help), not judged: cup/caf\\xE9.rec\n";
#endif
    EXPECT_EQ(result.err, err);
}

#ifdef _WIN32
// cmd writes a list in its code page, each name that the code page cannot hold in its best fit:
// ā.rec can come as a.rec, beside the real a.rec, and é.rec as a byte that is not UTF-8. Neither
// goes by in silence. (Where the code page is UTF-8, every name comes through and is judged.)
TEST_F(PathListTest, ListFromCmdSaysWhatItsCodePageChanged) {
    temp_.write("pair/a.rec", RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
    temp_.write("pair/\xC4\x81.rec", RecordingBytes("QWQUU001.LEV", {{6.00, 0}}));
    temp_.write("pair/\xC3\xA9.rec", RecordingBytes("QWQUU001.LEV", {{7.00, 0}}));
    wchar_t system[MAX_PATH] = {};
    ASSERT_NE(::GetSystemDirectoryW(system, MAX_PATH), 0U);
    const testing::ChildResult listed =
        testing::RunProgram({.program = std::filesystem::path(system) / L"cmd.exe",
                             .arguments = {"/c", "dir /b /s pair\\*.rec > console.list"},
                             .workingFolder = temp_.path()});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    std::ifstream in(temp_.path() / "console.list", std::ios::binary);
    const std::string list{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    const ProcessResult result =
        RunJudgeProcess({"--format", "tsv", "--files-from", "console.list"}, temp_.utf8Path());
    const auto records = std::count(result.out.begin(), result.out.end(), '\n') - 1;
    if (list.find("\xC4\x81") != std::string::npos) {
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(records, 3);
        return;
    }
    // é.rec is either bytes that are not UTF-8 or, best fit, a name that is not there.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err, HasSubstr("a.rec: listed again on line "));
    EXPECT_THAT(result.err, HasSubstr("not judged again; if the list came through a console"));
    EXPECT_THAT(result.out, HasSubstr("pair\\\\a.rec\tQWQUU001.LEV\t0:15,49"));
}
#endif

#ifndef _WIN32
// The meter redraws one line of standard error in place: where standard output goes to a
// terminal, it could be the same one by another name and the meter would land among the
// records, so it shows only while the records go to a file or a pipe.
TEST(WalkProcessTest, ProgressMeterShowsOnlyWhenTheRecordsGoToNoTerminal) {
    const testing::TempDir temp;
    const std::string bytes = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
    for (int i = 0; i < 250; ++i) {
        temp.write("many/run" + std::to_string(i) + ".rec", bytes);
    }
    const std::string summary =
        "zelvan-judge: 250 recordings judged: 250 scored, 0 refused, 0 wrong level, 0 time "
        "outside window";
    using Streams = JudgeRun::Streams;
    const struct {
        const char* name;
        Streams streams;
        bool meter;
    } cases[] = {
        {"standard error alone on a terminal", Streams::errOnTerminal, true},
        {"both on one terminal", Streams::bothOnOneTerminal, false},
        {"each on a terminal of its own", Streams::eachOnItsOwnTerminal, false},
        {"records to /dev/tty, the same terminal", Streams::outToTheSameTerminalAsDevTty, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JudgeRun run;
        run.arguments = {"--format", "tsv", "many"};
        run.workingFolder = temp.utf8Path();
        run.streams = c.streams;
        const JudgeRunResult result = RunJudgeAs(run);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_THAT(result.err, HasSubstr(summary));
        if (c.meter) {
            EXPECT_THAT(result.err, HasSubstr("zelvan-judge: judged 250 of 250"));
        } else {
            EXPECT_THAT(result.err, Not(HasSubstr("judged 1")));
        }
        EXPECT_THAT(result.out, Not(HasSubstr("judged 1")));
        EXPECT_THAT(result.out, HasSubstr("many/run99.rec\tQWQUU001.LEV"));
    }
}
#endif

}  // namespace
}  // namespace zelvan::judge_test
