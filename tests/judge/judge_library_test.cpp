// The judge library's parts where a direct test is sharper than running the command:
// collecting paths from folders and names, the summary, the progress meter and the room made
// for handles.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "judge/collect_recordings.h"
#include "judge/folder_lister.h"
#include "judge/judge_command.h"
#include "judge/judge_summary.h"
#include "judge/progress_meter.h"
#include "platform/code_page.h"
#include "platform/native_path.h"
#include "tests/judge/judge_fixture.h"
#include "tests/support/temp_dir.h"

namespace zelvan::judge_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::string> PathsOf(const CollectedPaths& collected) {
    std::vector<std::string> paths;
    for (const JudgeInput& input : collected.inputs) {
        paths.push_back(PathBytes(input.path));
    }
    return paths;
}

std::vector<std::string> MessagesOf(const CollectedPaths& collected) {
    std::vector<std::string> messages;
    for (const PathMessage& message : collected.messages) {
        messages.push_back(PathBytes(message.path) + ": " + message.message +
                           (message.problem ? "" : " (note)"));
    }
    return messages;
}

TEST(CollectRecordings, SortsByPathBytesAcrossFoldersAndKeepsArgumentOrder) {
    const testing::TempDir temp;
    const std::string bytes = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
    // No two names differ only in case: on Windows they would be one file. U+FF5E comes before
    // U+1F600 in UTF-8, though not in UTF-16 code units.
    const std::string fullwidthTilde = "\xEF\xBD\x9E.rec";
    const std::string grin = "\xF0\x9F\x98\x80.rec";
    for (const std::string& name :
         {std::string("r/b.rec"), std::string("r/a/z.rec"), std::string("r/a-b.rec"),
          std::string("r/C.REC"), std::string("r/x.rec.bak"), "r/" + grin, "r/" + fullwidthTilde,
          std::string("r/a.d/y.rec"), std::string("r/a.rec")}) {
        temp.write(name, bytes);
    }
    const Utf8CodePage utf8;
    // A trailing slash on the folder does not double the separator.
    const std::string r = temp.utf8Path() + Native("/r/");
    const CollectedPaths collected = CollectRecordings(
        {PathFromBytes(r), PathFromBytes("given.rec"), PathFromBytes(r + "b.rec")}, utf8);
    // "a-b.rec" and "a.d/y.rec" sort before "a/z.rec", since "-" and "." come before "/".
    ASSERT_THAT(PathsOf(collected),
                ElementsAre(r + "C.REC", r + "a-b.rec", r + Native("a.d/y.rec"), r + "a.rec",
                            r + Native("a/z.rec"), r + "b.rec", r + "x.rec.bak", r + fullwidthTilde,
                            r + grin, "given.rec"));
    // A named path that is not there is still judged, and reported; the file met again is
    // judged once, where it was first met.
    EXPECT_THAT(MessagesOf(collected),
                ElementsAre("given.rec: no such file or folder",
                            r + "b.rec: the same file as " + r + "b.rec, not judged again (note)"));
    EXPECT_EQ(collected.problemCount(), 1u);
    EXPECT_EQ(PathText(collected.inputs[9].path, utf8), u"given.rec");
}

TEST(CollectRecordings, WalkGoesByTheFileNameNotTheFoldersAboveIt) {
    const testing::TempDir temp;
    const std::string bytes = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
    for (const char* name : {"cup.records/alice/notes.txt", "cup.records/alice/run.rec",
                             "cup.records/alice/run.Rec", "cup.records/bob.rec/data.bin",
                             "cup.records/bob.rec/RUN.REC", "cup.records/carol/x.rec.bak"}) {
        temp.write(name, bytes);
    }
    temp.makeFolder("cup.records/dave/folder.rec");  // a folder is walked, never judged
    const Utf8CodePage utf8;
    const std::string cup = temp.utf8Path() + Native("/cup.records");
    const CollectedPaths collected = CollectRecordings({PathFromBytes(cup)}, utf8);
    EXPECT_THAT(PathsOf(collected),
                ElementsAre(cup + Native("/alice/run.rec"), cup + Native("/bob.rec/RUN.REC"),
                            cup + Native("/carol/x.rec.bak")));
    EXPECT_TRUE(collected.messages.empty());
}

// Deep in a tree the walk gives folder handles back and opens a folder again by its names when
// its next subfolder is due: forks at every depth, down to well past where that starts, find
// every recording in order.
TEST(CollectRecordings, ForksDeepInATreeAreAllWalked) {
    const testing::TempDir temp;
    const std::string bytes = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
    std::string folder = "t";
    std::vector<std::string> expected;
    for (int depth = 0; depth < 100; ++depth) {
        temp.write(folder + "/a/run.rec", bytes);
        expected.push_back(temp.utf8Path() + Native("/" + folder + "/a/run.rec"));
        folder += "/b";
    }
    temp.write(folder + "/last.rec", bytes);
    expected.push_back(temp.utf8Path() + Native("/" + folder + "/last.rec"));
    const Utf8CodePage utf8;
    const CollectedPaths collected =
        CollectRecordings({PathFromBytes(temp.utf8Path() + Native("/t"))}, utf8);
    EXPECT_EQ(PathsOf(collected), expected);
    EXPECT_TRUE(collected.messages.empty());
}

// The same files reached again, through overlapping folders and a second name: each is judged
// once, where it is first met, and each folder is walked once.
TEST(CollectRecordings, EachFileAndFolderOnlyWhereFirstMet) {
    const testing::TempDir temp;
    const std::string bytes = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
    temp.write("cup/alice/run.rec", bytes);
    temp.write("cup/bob/run.rec", bytes);
    const Utf8CodePage utf8;
    const std::string cup = temp.utf8Path() + Native("/cup");
    const std::string alice = cup + Native("/alice");
    const CollectedPaths collected = CollectRecordings(
        {PathFromBytes(alice + Native("/run.rec")), PathFromBytes(cup), PathFromBytes(cup)}, utf8);
    EXPECT_THAT(PathsOf(collected),
                ElementsAre(alice + Native("/run.rec"), cup + Native("/bob/run.rec")));
    EXPECT_THAT(MessagesOf(collected),
                ElementsAre(alice + Native("/run.rec: the same file as ") + alice +
                                Native("/run.rec, not judged again (note)"),
                            cup + ": the same folder as " + cup + ", not walked again (note)"));
    EXPECT_EQ(collected.problemCount(), 0u);
}

// What cannot be examined is judged as given (the analysis refuses it) and reported, so the
// output still has its record. A link to itself cannot be examined, even by root.
TEST(CollectRecordings, NamedPathsThatAreMissingOrCannotBeExaminedAreReportedAndKept) {
    const testing::TempDir temp;
    temp.write("there.rec", RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
    temp.makeLink("self", "self");
    const bool linked = std::filesystem::is_symlink(
        std::filesystem::symlink_status(testing::Utf8Path(temp.utf8Path() + "/self")));
    const std::string self = temp.utf8Path() + Native("/self/run.rec");
    const std::string gone = temp.utf8Path() + Native("/gone.rec");
    const std::string there = temp.utf8Path() + Native("/there.rec");
    const Utf8CodePage utf8;
    const CollectedPaths collected =
        CollectRecordings({PathFromBytes(self), PathFromBytes(gone), PathFromBytes(there)}, utf8);
    EXPECT_THAT(PathsOf(collected), ElementsAre(self, gone, there));
    const std::vector<std::string> messages = MessagesOf(collected);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_THAT(messages[0], ::testing::StartsWith(self + (linked ? ": cannot examine: "
                                                                  : ": no such file or folder")));
    EXPECT_EQ(messages[1], gone + ": no such file or folder");
    if (!linked) {
        GTEST_SKIP() << "no links can be made here (Wine makes none): the path through a link to "
                        "itself was not examined";
    }
}

// A name that cannot reach the analysis unchanged, found in a walk or named: on POSIX systems
// these bytes are not UTF-8; on Windows they stand for a lone surrogate, which the existence
// test refuses. Either way the name is reported, by its escaped bytes, never dropped.
TEST(CollectRecordings, NamesTheAnalysisCannotTakeAreReportedNotDropped) {
    const testing::TempDir temp;
    temp.write("cup/fine.rec", RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
    const std::string odd = "run\xED\xA0\x80.rec";
    std::error_code error;
    std::ofstream(std::filesystem::path(temp.utf8Path() + "/cup") / PathFromBytes(odd)).close();
    const bool made = std::filesystem::exists(
        std::filesystem::path(temp.utf8Path() + "/cup") / PathFromBytes(odd), error);
    const std::string cup = temp.utf8Path() + Native("/cup");
    const CollectedPaths collected =
        CollectRecordings({PathFromBytes(cup), PathFromBytes(odd)}, *ReadSystemCodePage());
    EXPECT_THAT(PathsOf(collected), ElementsAre(cup + Native("/fine.rec")));
    std::vector<std::string> expected;
    if (made) {
        expected.push_back(cup + Native("/") + odd);
    }
    expected.push_back(odd);
    ASSERT_EQ(collected.messages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(PathBytes(collected.messages[i].path), expected[i]);
        EXPECT_THAT(collected.messages[i].message, HasSubstr("not judged"));
    }

    const std::vector<const char*> argv{"zelvan-judge", odd.c_str()};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunJudge(static_cast<int>(argv.size()), argv.data(), out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_THAT(err.str(), ::testing::StartsWith(
                               "zelvan-judge: run\\xED\\xA0\\x80.rec: the name is not valid"));
    if (!made) {
        GTEST_SKIP() << "the file system here takes no such name: only the named path was tried";
    }
}

TEST(SummaryLine, NamesEveryVerdictAndTheReportedPaths) {
    VerdictTally tally;
    EXPECT_EQ(SummaryLine(tally, 0),
              "zelvan-judge: 0 recordings judged: 0 scored, 0 refused, 0 wrong level, 0 time "
              "outside window");
    tally.count(Verdict::wrongLevel);
    EXPECT_EQ(SummaryLine(tally, 1),
              "zelvan-judge: 1 recording judged: 0 scored, 0 refused, 1 wrong level, 0 time "
              "outside window; 1 path reported above");
    for (const Verdict verdict : {Verdict::scored, Verdict::scored, Verdict::refused,
                                  Verdict::timeOutsideWindow, Verdict::scored}) {
        tally.count(verdict);
    }
    EXPECT_EQ(SummaryLine(tally, 2),
              "zelvan-judge: 6 recordings judged: 3 scored, 1 refused, 1 wrong level, 1 time "
              "outside window; 2 paths reported above");
}

// The summary comes on its own when stderr is a terminal, and on request otherwise.
TEST(RunJudge, SummaryWhenStderrIsATerminalOrAskedFor) {
    const testing::TempDir temp;
    temp.write("runs/a.rec", RecordingBytes("QWQUU001.LEV", {{6.77, 0}}));
    const std::string runs = temp.utf8Path() + "/runs";
    const std::string summary =
        "zelvan-judge: 1 recording judged: 1 scored, 0 refused, 0 wrong level, 0 time outside "
        "window\n";
    const struct {
        bool terminal;
        bool asked;
        std::string err;
    } cases[] = {
        {false, false, ""},
        {true, false, summary},
        {false, true, summary},
        {true, true, summary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "terminal " << c.terminal << ", asked " << c.asked);
        std::vector<const char*> argv{"zelvan-judge", "--format", "csv", runs.c_str()};
        if (c.asked) {
            argv.push_back("--summary");
        }
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunJudge(static_cast<int>(argv.size()), argv.data(), out, err, {c.terminal}), 0);
        EXPECT_EQ(err.str(), c.err);
        EXPECT_THAT(out.str(), HasSubstr(",102,scored\r\n"));
    }
}

TEST(ProgressMeter, OverwritesOneLineAndWipesIt) {
    std::ostringstream err;
    {
        ProgressMeter meter(err, 300, true);
        for (int i = 0; i < 300; ++i) {
            meter.advance();
        }
        meter.finish();
    }
    const std::string text = err.str();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_THAT(text, HasSubstr("\rzelvan-judge: judged 1 of 300"));
    EXPECT_THAT(text, HasSubstr("judged 300 of 300"));
    const std::string widest = "zelvan-judge: judged 300 of 300";
    EXPECT_THAT(text, ::testing::EndsWith("\r" + std::string(widest.size(), ' ') + "\r"));
    // About a hundred redraws, not one per recording.
    EXPECT_LE(std::count(text.begin(), text.end(), '\r'), 2 * 110);
}

// A message written while recordings are judged gets a line of its own, and the meter comes
// back below it at once.
TEST(ProgressMeter, GivesWayToAMessageAndDrawsAgain) {
    std::ostringstream err;
    ProgressMeter meter(err, 300, true);
    meter.advance();
    meter.clear();
    err << "message\n";
    meter.advance();
    const std::string first = "zelvan-judge: judged 1 of 300";
    EXPECT_EQ(err.str(), "\r" + first + "\r" + std::string(first.size(), ' ') +
                             "\rmessage\n\rzelvan-judge: judged 2 of 300");
}

TEST(ProgressMeter, DisabledWritesNothing) {
    std::ostringstream err;
    {
        ProgressMeter meter(err, 1000, false);
        meter.advance();
    }
    EXPECT_EQ(err.str(), "");
}

#ifndef _WIN32
// Room is made by a descriptor duplicated high and closed again: none may stay open, the lowest
// free one nor the high one.
TEST(FolderLister, ReservingHandlesLeavesNoneOpen) {
    const auto lowestFree = [] {
        const int fd = ::open("/", O_RDONLY | O_CLOEXEC);
        ::close(fd);
        return fd;
    };
    const int before = lowestFree();
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{300}}) {
        SCOPED_TRACE(count);
        FolderLister::reserveHandles(count);
        EXPECT_EQ(lowestFree(), before);
        if (count > 1) {
            EXPECT_EQ(::fcntl(static_cast<int>(count) - 1, F_GETFD), -1);
        }
    }
}
#endif

}  // namespace
}  // namespace zelvan::judge_test
