// The batch judges exactly the files it listed and examined. Between the listing and the reading
// (where the test build of the command pauses, see judge_seam.h) the tree is changed as anyone
// who may write to it could change it: a folder or a recording moved away and replaced, by a
// link to something outside the tree, by another file, by a FIFO, or deleted. Each change is
// reported with the system's reason or as a change, the exit status is 1, the record keeps the
// lines the window shows for a recording that cannot be read, and nothing outside the tree is
// read.

#ifndef _WIN32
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

bool LinksWork() {
    const testing::TempDir temp;
    temp.makeLink("link-probe", "nothing");
    return fs::is_symlink(fs::symlink_status(testing::Utf8Path(temp.utf8Path() + "/link-probe")));
}

TEST(ChangedWhileJudging, EachChangeIsReportedAndNothingOutsideTheTreeIsRead) {
    using Swap = void (*)(const Files& files);
    const struct {
        const char* name;
        bool needsLinks;
        std::vector<std::string> options;
        const char* named;    // the path named: the tree, or named.rec
        const char* changed;  // the recording that changed
        Swap swap;
        std::string reason;
    } cases[] = {
        {"folder replaced by a link to a folder outside",
         true,
         {},
         "tree",
         "tree/z/x.rec",
         [](const Files& files) {
             fs::rename(files.file("tree/z"), files.file("away"));
             files.link("tree/z", "../private");
         },
         "changed while the batch ran"},
        {"recording replaced by a link to a file outside",
         true,
         {},
         "tree",
         "tree/z/x.rec",
         [](const Files& files) {
             fs::remove(files.file("tree/z/x.rec"));
             files.link("tree/z/x.rec", "../../private/x.rec");
         },
         "changed while the batch ran"},
        {"followed links: recording replaced by a link to a file outside",
         true,
         {"-L"},
         "tree",
         "tree/z/x.rec",
         [](const Files& files) {
             fs::remove(files.file("tree/z/x.rec"));
             files.link("tree/z/x.rec", "../../private/x.rec");
         },
         "changed while the batch ran"},
        {"followed links: folder replaced by a link to a folder outside",
         true,
         {"-L"},
         "tree",
         "tree/z/x.rec",
         [](const Files& files) {
             fs::rename(files.file("tree/z"), files.file("away"));
             files.link("tree/z", "../private");
         },
         "changed while the batch ran"},
        {"recording deleted",
         false,
         {},
         "tree",
         "tree/z/x.rec",
         [](const Files& files) { fs::remove(files.file("tree/z/x.rec")); },
         NoSuchFile()},
        {"recording replaced by another file",
         false,
         {},
         "tree",
         "tree/z/x.rec",
         [](const Files& files) {
             fs::rename(files.file("private/x.rec"), files.file("tree/z/x.rec"));
         },
         "changed while the batch ran"},
        {"folder replaced by another folder",
         false,
         {},
         "tree",
         "tree/z/x.rec",
         [](const Files& files) {
             fs::rename(files.file("tree/z"), files.file("away"));
             fs::rename(files.file("private"), files.file("tree/z"));
         },
         "changed while the batch ran"},
#ifndef _WIN32
        // Opening a FIFO that nobody writes to would wait for ever; a device reads bytes that no
        // file holds.
        {"recording replaced by a FIFO",
         false,
         {},
         "tree",
         "tree/z/x.rec",
         [](const Files& files) {
             fs::remove(files.file("tree/z/x.rec"));
             ASSERT_EQ(::mkfifo(files.at("tree/z/x.rec").c_str(), 0644), 0);
         },
         "changed while the batch ran"},
        {"recording replaced by a link to /dev/zero",
         true,
         {},
         "tree",
         "tree/z/x.rec",
         [](const Files& files) {
             fs::remove(files.file("tree/z/x.rec"));
             files.link("tree/z/x.rec", "/dev/zero");
         },
         "changed while the batch ran"},
        {"followed links: recording replaced by a link to /dev/zero",
         true,
         {"-L"},
         "tree",
         "tree/z/x.rec",
         [](const Files& files) {
             fs::remove(files.file("tree/z/x.rec"));
             files.link("tree/z/x.rec", "/dev/zero");
         },
         "changed while the batch ran"},
        {"named recording replaced by a FIFO",
         false,
         {},
         "named.rec",
         "named.rec",
         [](const Files& files) {
             fs::remove(files.file("named.rec"));
             ASSERT_EQ(::mkfifo(files.at("named.rec").c_str(), 0644), 0);
         },
         "changed while the batch ran"},
#endif
        // A named path is followed through links, since the user named it; but it must still
        // lead to the file that was examined.
        {"named recording replaced by a link to another file",
         true,
         {},
         "named.rec",
         "named.rec",
         [](const Files& files) {
             fs::remove(files.file("named.rec"));
             files.link("named.rec", "private/x.rec");
         },
         "changed while the batch ran"},
        {"named recording replaced by another file",
         false,
         {},
         "named.rec",
         "named.rec",
         [](const Files& files) {
             fs::rename(files.file("private/x.rec"), files.file("named.rec"));
         },
         "changed while the batch ran"},
        {"named recording deleted",
         false,
         {},
         "named.rec",
         "named.rec",
         [](const Files& files) { fs::remove(files.file("named.rec")); },
         NoSuchFile()},
    };
    const bool linksWork = LinksWork();
    int skipped = 0;
    for (const auto& c : cases) {
        if (c.needsLinks && !linksWork) {
            ++skipped;
            continue;
        }
        SCOPED_TRACE(c.name);
        const Files files;

        std::vector<std::string> arguments = {"zelvan-judge"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(files.at(c.named));
        std::vector<const char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(argument.c_str());
        }
        std::ostringstream out;
        std::ostringstream err;
        const int exitCode = RunJudgePausing(static_cast<int>(argv.size()), argv.data(), out, err,
                                             {}, [&] { c.swap(files); });
        EXPECT_EQ(exitCode, 1);
        EXPECT_EQ(err.str(),
                  "zelvan-judge: " + files.at(c.changed) + ": cannot be read: " + c.reason + "\n");
        const std::string unread = Unread(files.at(c.changed));
        EXPECT_EQ(out.str(), std::string(c.named) == "tree"
                                 ? Scored(files.at("tree/a.rec")) + "\n" + unread
                                 : unread);
        EXPECT_THAT(out.str(), Not(HasSubstr("SECRET")));
    }
    if (skipped != 0) {
        GTEST_SKIP() << skipped
                     << " changes need links, which cannot be made here (Wine makes none)";
    }
}

}  // namespace
}  // namespace zelvan::judge_test
