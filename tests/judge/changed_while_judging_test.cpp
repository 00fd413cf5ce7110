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

// tree/a.rec and tree/z/x.rec score; outside the tree, private/x.rec names another level and
// scores too, so a record taken from it would show. named.rec is named on the command line.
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
    void link(const std::string& name, const std::string& target) const {
        temp.makeLink(name, target);
    }

    testing::TempDir temp;
};

using Swap = void (*)(const Files& files);

struct Change {
    const char* name;
    std::vector<std::string> options;
    const char* named;    // the path named: the tree, or named.rec
    const char* changed;  // the recording that changed
    Swap swap;
    std::string reason;
};

// Judges with `change` made between the listing and the reading.
void ExpectReported(const Change& change) {
    SCOPED_TRACE(change.name);
    const Files files;
    std::vector<std::string> arguments = {"zelvan-judge"};
    arguments.insert(arguments.end(), change.options.begin(), change.options.end());
    arguments.push_back(files.at(change.named));
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunJudgePausing(static_cast<int>(argv.size()), argv.data(), out, err, {},
                                         [&] { change.swap(files); });
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(err.str(), "zelvan-judge: " + files.at(change.changed) +
                             ": cannot be read: " + change.reason + "\n");
    const std::string unread = Unread(files.at(change.changed));
    EXPECT_EQ(out.str(), std::string(change.named) == "tree"
                             ? Scored(files.at("tree/a.rec")) + "\n" + unread
                             : unread);
    EXPECT_THAT(out.str(), Not(HasSubstr("SECRET")));
}

const std::string kChanged = "changed while the batch ran";

TEST(ChangedWhileJudging, FilesAndFoldersReplacedOrDeletedAreReported) {
    const Change changes[] = {
        {"recording deleted",
         {},
         "tree",
         "tree/z/x.rec",
         [](const Files& files) { fs::remove(files.file("tree/z/x.rec")); },
         NoSuchFile()},
        {"recording replaced by another file",
         {},
         "tree",
         "tree/z/x.rec",
         [](const Files& files) {
             fs::rename(files.file("private/x.rec"), files.file("tree/z/x.rec"));
         },
         kChanged},
        {"folder replaced by another folder",
         {},
         "tree",
         "tree/z/x.rec",
         [](const Files& files) {
             fs::rename(files.file("tree/z"), files.file("away"));
             fs::rename(files.file("private"), files.file("tree/z"));
         },
         kChanged},
        {"named recording replaced by another file",
         {},
         "named.rec",
         "named.rec",
         [](const Files& files) {
             fs::rename(files.file("private/x.rec"), files.file("named.rec"));
         },
         kChanged},
        {"named recording deleted",
         {},
         "named.rec",
         "named.rec",
         [](const Files& files) { fs::remove(files.file("named.rec")); },
         NoSuchFile()},
#ifndef _WIN32
        // Opening a FIFO that nobody writes to would wait for ever.
        {"recording replaced by a FIFO",
         {},
         "tree",
         "tree/z/x.rec",
         [](const Files& files) {
             fs::remove(files.file("tree/z/x.rec"));
             ASSERT_EQ(::mkfifo(files.at("tree/z/x.rec").c_str(), 0644), 0);
         },
         kChanged},
        {"named recording replaced by a FIFO",
         {},
         "named.rec",
         "named.rec",
         [](const Files& files) {
             fs::remove(files.file("named.rec"));
             ASSERT_EQ(::mkfifo(files.at("named.rec").c_str(), 0644), 0);
         },
         kChanged},
#endif
    };
    for (const Change& change : changes) {
        ExpectReported(change);
    }
}

// Not followed, a link is no recording; followed (-L), it leads to another file than the one
// listed. A named path is followed through links, since the user named it, but must still lead
// to the file that was examined.
TEST(ChangedWhileJudging, FilesAndFoldersReplacedByLinksAreReported) {
    if (!LinksWork(testing::TempDir())) {
        GTEST_SKIP() << "no links can be made here (Wine makes none)";
    }
    const auto folderToLink = [](const Files& files) {
        fs::rename(files.file("tree/z"), files.file("away"));
        files.link("tree/z", "../private");
    };
    const auto fileToLink = [](const Files& files) {
        fs::remove(files.file("tree/z/x.rec"));
        files.link("tree/z/x.rec", "../../private/x.rec");
    };
    const Change changes[] = {
        {"folder replaced by a link to a folder outside",
         {},
         "tree",
         "tree/z/x.rec",
         folderToLink,
         kChanged},
        {"recording replaced by a link to a file outside",
         {},
         "tree",
         "tree/z/x.rec",
         fileToLink,
         kChanged},
        {"followed links: folder replaced by a link to a folder outside",
         {"-L"},
         "tree",
         "tree/z/x.rec",
         folderToLink,
         kChanged},
        {"followed links: recording replaced by a link to a file outside",
         {"-L"},
         "tree",
         "tree/z/x.rec",
         fileToLink,
         kChanged},
        {"named recording replaced by a link to another file",
         {},
         "named.rec",
         "named.rec",
         [](const Files& files) {
             fs::remove(files.file("named.rec"));
             files.link("named.rec", "private/x.rec");
         },
         kChanged},
#ifndef _WIN32
        // A device reads bytes that no file holds.
        {"recording replaced by a link to /dev/zero",
         {},
         "tree",
         "tree/z/x.rec",
         [](const Files& files) {
             fs::remove(files.file("tree/z/x.rec"));
             files.link("tree/z/x.rec", "/dev/zero");
         },
         kChanged},
        {"followed links: recording replaced by a link to /dev/zero",
         {"-L"},
         "tree",
         "tree/z/x.rec",
         [](const Files& files) {
             fs::remove(files.file("tree/z/x.rec"));
             files.link("tree/z/x.rec", "/dev/zero");
         },
         kChanged},
#endif
    };
    for (const Change& change : changes) {
        ExpectReported(change);
    }
}

}  // namespace
}  // namespace zelvan::judge_test
