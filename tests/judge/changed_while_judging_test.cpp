// The batch judges exactly the files it listed and examined. Between the listing and the reading
// (where the test build of the command pauses, see judge_seam.h) the tree is changed as anyone
// who may write to it could change it: a folder or a recording moved away and replaced, by a
// link to something outside the tree, by another file, by a FIFO, or deleted. Each change is
// reported with the system's reason or as a change, the exit status is 1, the record keeps the
// lines the window shows for a recording that cannot be read, and nothing outside the tree is
// read.

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "judge/judge_seam.h"
#include "tests/judge/judge_fixture.h"
#include "tests/support/temp_dir.h"

namespace zelvan::judge_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

namespace fs = std::filesystem;

// What the system says of a name that is not there.
std::string NoSuchFile() {
#ifdef _WIN32
    return std::system_category().message(ERROR_FILE_NOT_FOUND);
#else
    return std::system_category().message(ENOENT);
#endif
}

// What each file can come out as, in the text format.
std::string Scored(const std::string& path) {
    return path + "\nLevel: QWQUU001.LEV\nTime:      0:15,49\nPoints: 102\n";
}
std::string Unread(const std::string& path) {
    // The empty result, shown in the width of a time.
    return path + "\nLevel: \nTime:             \nPoints: ERROR: WRONG LEVEL! NO POINTS!\n";
}

// tree/a.rec, tree/z/x.rec and named.rec score; outside the tree, private/x.rec names another
// level, so that a record taken from it would show.
struct Files {
    Files() {
        const std::string scoring = RecordingBytes("QWQUU001.LEV", {{6.77, 0}});
        temp.write("tree/a.rec", scoring);
        temp.write("tree/z/x.rec", scoring);
        temp.write("named.rec", scoring);
        temp.write("private/x.rec", RecordingBytes("SECRET.LEV", {{6.77, 0}}));
    }

    std::string at(const std::string& name) const { return temp.utf8Path() + Native("/" + name); }
    fs::path file(const std::string& name) const { return testing::Utf8Path(at(name)); }

    testing::TempDir temp;
};

// A change made between the listing and the reading, to the recording that is the name
// `recording` inside Files.
using Swap = void (*)(const Files& files, const std::string& recording);

struct Change {
    const char* name;
    Swap swap;
    std::string reason;
    // Made to a folder above the recording: for a recording found in a walk only.
    bool toItsFolder = false;
};

// Judges the tree, or named.rec when `named`, with `change` made to its recording meanwhile.
void ExpectReported(const Change& change, bool named, const std::vector<std::string>& options) {
    SCOPED_TRACE(::testing::Message() << change.name << (named ? ", named" : ", found in a walk")
                                      << (options.empty() ? "" : ", links followed"));
    const Files files;
    const std::string recording = named ? "named.rec" : "tree/z/x.rec";
    std::vector<std::string> arguments = {"zelvan-judge"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(files.at(named ? "named.rec" : "tree"));
    std::vector<const char*> argv;
    argv.reserve(arguments.size());
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunJudgePausing(static_cast<int>(argv.size()), argv.data(), out, err, {},
                                         [&] { change.swap(files, recording); });
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(err.str(),
              "zelvan-judge: " + files.at(recording) + ": cannot be read: " + change.reason + "\n");
    const std::string unread = Unread(files.at(recording));
    EXPECT_EQ(out.str(), named ? unread : Scored(files.at("tree/a.rec")) + "\n" + unread);
    EXPECT_THAT(out.str(), Not(HasSubstr("SECRET")));
}

void ExpectEachReported(const std::vector<Change>& changes,
                        const std::vector<std::vector<std::string>>& walkOptions) {
    for (const Change& change : changes) {
        for (const std::vector<std::string>& options : walkOptions) {
            ExpectReported(change, false, options);
        }
        if (!change.toItsFolder) {
            ExpectReported(change, true, {});
        }
    }
}

const std::string kChanged = "changed while the batch ran";

TEST(ChangedWhileJudging, FilesAndFoldersReplacedOrDeletedAreReported) {
    ExpectEachReported(
        {
            {"deleted",
             [](const Files& files, const std::string& recording) {
                 fs::remove(files.file(recording));
             },
             NoSuchFile()},
            {"replaced by another file",
             [](const Files& files, const std::string& recording) {
                 fs::rename(files.file("private/x.rec"), files.file(recording));
             },
             kChanged},
            {"its folder replaced by another folder",
             [](const Files& files, const std::string&) {
                 fs::rename(files.file("tree/z"), files.file("away"));
                 fs::rename(files.file("private"), files.file("tree/z"));
             },
             kChanged, true},
#ifndef _WIN32
            // Opening a FIFO that nobody writes to would wait for ever.
            {"replaced by a FIFO",
             [](const Files& files, const std::string& recording) {
                 fs::remove(files.file(recording));
                 ASSERT_EQ(::mkfifo(files.at(recording).c_str(), 0644), 0);
             },
             kChanged},
#endif
        },
        {{}});
}

// Not followed, a link is no recording; followed (-L), it leads to another file than the one
// listed. A named path is followed through links, since the user named it, but must still lead
// to the file that was examined.
TEST(ChangedWhileJudging, FilesAndFoldersReplacedByLinksAreReported) {
    if (!LinksWork(testing::TempDir())) {
        GTEST_SKIP() << "no links can be made here (Wine makes none)";
    }
    ExpectEachReported(
        {
            {"replaced by a link to a file outside",
             [](const Files& files, const std::string& recording) {
                 fs::remove(files.file(recording));
                 fs::create_symlink(files.file("private/x.rec"), files.file(recording));
             },
             kChanged},
            {"its folder replaced by a link to a folder outside",
             [](const Files& files, const std::string&) {
                 fs::rename(files.file("tree/z"), files.file("away"));
                 fs::create_directory_symlink(files.file("private"), files.file("tree/z"));
             },
             kChanged, true},
#ifndef _WIN32
            // A device reads bytes that no file holds.
            {"replaced by a link to /dev/zero",
             [](const Files& files, const std::string& recording) {
                 fs::remove(files.file(recording));
                 fs::create_symlink("/dev/zero", files.file(recording));
             },
             kChanged},
#endif
        },
        {{}, {"-L"}});
}

}  // namespace
}  // namespace zelvan::judge_test
