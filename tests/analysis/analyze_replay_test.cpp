#include "analysis/analyze_replay.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif
#ifdef _WIN32
#include <windows.h>
#endif

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/analysis/analysis_fixtures.h"
#include "tests/support/recording_bytes.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

using analysis_test::AsciiCodePage;
using analysis_test::FinishedRun;
using analysis_test::WithoutCountingBlocks;
using testing::RecordingBytes;
using testing::RecordingPlan;
using testing::TempDir;
using testing::Utf16Path;

const std::u16string kRefusedLevel = u"Level: ";
const std::u16string kRefusedTime = u"Time: ";
const std::u16string kRefusedPoints = u"Points: ";
const std::u16string kEmptyResultTime = u"Time:             ";  // "Time: " and twelve blanks
const std::u16string kWrongLevel = u"Points: ERROR: WRONG LEVEL! NO POINTS!";
const std::u16string kOutsideWindow =
    u"Points: ERROR: Time has to be between 10 and 20 seconds! NO POINTS!";

#ifdef _WIN32
constexpr bool kSystemDropsTrailingBlanks = true;
#else
constexpr bool kSystemDropsTrailingBlanks = false;
#endif

AnalysisReport Analyze(const std::u16string& path) {
    return AnalyzeReplay(path, Utf8CodePage());
}

TEST(AnalyzeReplayTest, AcceptsExistingFilesWithARecMarkAnywhere) {
    TempDir dir;
    const auto bytes = WithoutCountingBlocks(RecordingBytes(FinishedRun(1537)));
    for (const char* name : {"run.rec", "run.REC", "run.Rec", "run.rec.bak", "my.records/run.dat",
                             "run.dat", "a b.rec"}) {
        dir.write(name, bytes);
    }
    std::filesystem::create_directory(dir.path() / "runs.rec");
    const std::u16string base = Utf16Path(dir.path()) + u"/";

    const struct {
        std::u16string path;
        bool accepted;
    } cases[] = {
        {base + u"run.rec", true},
        {base + u"run.REC", true},
        {base + u"run.rec.bak", true},         // the mark need not end the path
        {base + u"my.records/run.dat", true},  // nor stand in the file name
        {base + u"a b.rec", true},
        {base + u"run.Rec", false},  // the search is case-sensitive
        {base + u"run.dat", false},
        {base + u"runs.rec", false},  // a folder
        {base + u"missing.rec", false},
        // Nothing is trimmed; but Windows itself drops trailing blanks from a path's last part
        // before any file system sees it, so there the file is found.
        {base + u"run.rec ", kSystemDropsTrailingBlanks},
        {u"\"" + base + u"run.rec\"", false},  // nor unquoted
        {u"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        const AnalysisReport report = Analyze(c.path);
        if (c.accepted) {
            EXPECT_EQ(report.levelLine, u"Level: QWQUU001.LEV");
            EXPECT_EQ(report.timeLine, u"Time:      0:15,37");
            EXPECT_EQ(report.pointsLine, u"Points: 100");
        } else {
            EXPECT_EQ(report, (AnalysisReport{kRefusedLevel, kRefusedTime, kRefusedPoints}));
        }
    }
}

TEST(AnalyzeReplayTest, VerdictsDecideThePointsLine) {
    const auto apples = [](int count) {
        RecordingPlan plan;
        for (int i = 0; i < count; ++i) {
            plan.events.push_back({1.0 + i, 0});
        }
        plan.events.push_back({100.0, 4});  // a later event with another time: no finish
        return plan;
    };
    RecordingPlan unfinished;
    unfinished.events = {{1.0, 3}, {2.0, 5}};

    const struct {
        const char* name;
        RecordingPlan plan;
        std::u16string level;
        std::u16string time;
        std::u16string points;
    } cases[] = {
        {"inside", FinishedRun(1537), u"Level: QWQUU001.LEV", u"Time:      0:15,37",
         u"Points: 100"},
        {"9.99 s", FinishedRun(999), u"Level: QWQUU001.LEV", u"Time:      0:09,99", kOutsideWindow},
        {"10.00 s", FinishedRun(1000), u"Level: QWQUU001.LEV", u"Time:      0:10,00",
         u"Points: 100"},
        {"20.00 s", FinishedRun(2000), u"Level: QWQUU001.LEV", u"Time:      0:20,00",
         u"Points: 100"},
        {"20.01 s", FinishedRun(2001), u"Level: QWQUU001.LEV", u"Time:      0:20,01",
         kOutsideWindow},
        {"1:15.00", FinishedRun(7500), u"Level: QWQUU001.LEV", u"Time:      1:15,00",
         kOutsideWindow},
        {"apples", apples(3), u"Level: QWQUU001.LEV", u"Time:     3 apples", kOutsideWindow},
        {"empty result", unfinished, u"Level: QWQUU001.LEV", kEmptyResultTime, u"Points: 100"},
        {"level case", FinishedRun(1537, "qwquu001.lev"), u"Level: qwquu001.lev",
         u"Time:      0:15,37", kWrongLevel},
        {"wrong level and time", FinishedRun(999, "OTHER.LEV"), u"Level: OTHER.LEV",
         u"Time:      0:09,99", kWrongLevel},
        {"no level name", FinishedRun(1537, ""), kRefusedLevel, kEmptyResultTime, kWrongLevel},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.write("run.rec", WithoutCountingBlocks(RecordingBytes(c.plan)));
        EXPECT_EQ(Analyze(Utf16Path(path)), (AnalysisReport{c.level, c.time, c.points}));
    }
}

TEST(AnalyzeReplayTest, PointsComeFromTheBlocksOfAnAcceptedRun) {
    RecordingPlan plan = FinishedRun(1537);
    plan.frameCount = 3;  // frame bytes 32..116 hold the blocks at 60 and 90
    auto bytes = RecordingBytes(plan);
    bytes[60] = 99;
    bytes[90] = 99;
    TempDir dir;
    const auto path = dir.write("run.rec", bytes);
    EXPECT_EQ(Analyze(Utf16Path(path)).pointsLine, u"Points: 104");
}

TEST(AnalyzeReplayTest, SinkGetsEachLineOnceInOrderAndMatchesTheReport) {
    TempDir dir;
    const auto scoring = dir.write("scoring.rec", RecordingBytes(FinishedRun(1537)));
    const auto wrongLevel = dir.write("wrong.rec", RecordingBytes(FinishedRun(1537, "X.LEV")));
    const auto outside = dir.write("outside.rec", RecordingBytes(FinishedRun(999)));
    for (const auto& path : {scoring, wrongLevel, outside, dir.path() / "missing.rec"}) {
        SCOPED_TRACE(path.string());
        std::vector<std::pair<ReportLine, std::u16string>> calls;
        const AnalysisReport report = AnalyzeReplay(
            Utf16Path(path), Utf8CodePage(),
            [&](ReportLine line, const std::u16string& text) { calls.emplace_back(line, text); });
        const std::vector<std::pair<ReportLine, std::u16string>> expected = {
            {ReportLine::level, report.levelLine},
            {ReportLine::time, report.timeLine},
            {ReportLine::points, report.pointsLine},
        };
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(Analyze(Utf16Path(path)), report);  // the sink changes nothing
    }
}

// The sink runs between the readers' openings, which makes it the natural place to take the
// file away from under the analysis.
TEST(AnalyzeReplayTest, FileThatVanishesBetweenOpeningsGivesDefinedLines) {
    const struct {
        ReportLine removeAfter;
        AnalysisReport expected;
    } cases[] = {
        {ReportLine::level, {u"Level: QWQUU001.LEV", kEmptyResultTime, u"Points: 0"}},
        {ReportLine::time, {u"Level: QWQUU001.LEV", u"Time:      0:15,37", u"Points: 0"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto path = dir.write("run.rec", RecordingBytes(FinishedRun(1537)));
        const AnalysisReport report = AnalyzeReplay(Utf16Path(path), Utf8CodePage(),
                                                    [&](ReportLine line, const std::u16string&) {
                                                        if (line == c.removeAfter) {
                                                            std::filesystem::remove(path);
                                                        }
                                                    });
        EXPECT_EQ(report, c.expected);
    }
}

#ifdef __linux__
// Counts what the kernel saw happen to the file: opens, and any kind of write. A watch that
// cannot be set up or read fails the test, since it would count nothing.
class FileWatch {
  public:
    explicit FileWatch(const std::filesystem::path& path)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ < 0) {
            ADD_FAILURE() << "inotify_init1: " << std::strerror(errno);
        } else if (::inotify_add_watch(
                       fd_, path.c_str(),
                       IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_ATTRIB) < 0) {
            ADD_FAILURE() << "inotify_add_watch " << path << ": " << std::strerror(errno);
        }
    }
    ~FileWatch() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    struct Counts {
        int opens = 0;
        int readOnlyCloses = 0;
        int writes = 0;
    };
    Counts drain() const {
        Counts counts;
        if (fd_ < 0) {
            return counts;
        }
        alignas(inotify_event) std::array<char, 4096> buffer{};
        ssize_t got = 0;
        while ((got = ::read(fd_, buffer.data(), buffer.size())) > 0) {
            for (ssize_t at = 0; at < got;) {
                inotify_event event{};
                std::memcpy(&event, buffer.data() + at, sizeof event);
                counts.opens += (event.mask & IN_OPEN) != 0;
                counts.readOnlyCloses += (event.mask & IN_CLOSE_NOWRITE) != 0;
                counts.writes += (event.mask & (IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB)) != 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            }
        }
        if (got < 0 && errno != EAGAIN) {
            ADD_FAILURE() << "reading the watch: " << std::strerror(errno);
        }
        return counts;
    }

  private:
    int fd_;
};
#endif

TEST(AnalyzeReplayTest, OpensOnlyAsOftenAsNeededAndNeverWrites) {
#ifndef __linux__
    GTEST_SKIP() << "counting the opens of a file needs inotify";
#else
    const struct {
        const char* name;
        RecordingPlan plan;
        int opens;
    } cases[] = {
        {"scoring", FinishedRun(1537), 3},
        {"wrong level", FinishedRun(1537, "X.LEV"), 2},
        {"outside window", FinishedRun(2001), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto bytes = RecordingBytes(c.plan);
        const auto path = dir.write("run.rec", bytes);
        const auto before = std::filesystem::last_write_time(path);
        const FileWatch watch(path);

        Analyze(Utf16Path(path));

        const FileWatch::Counts counts = watch.drain();
        EXPECT_EQ(counts.opens, c.opens);
        EXPECT_EQ(counts.readOnlyCloses, c.opens);
        EXPECT_EQ(counts.writes, 0);
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}), bytes);
        EXPECT_EQ(std::filesystem::last_write_time(path), before);
    }
#endif
}

TEST(AnalyzeReplayTest, RefusedPathIsNeverOpened) {
#ifndef __linux__
    GTEST_SKIP() << "counting the opens of a file needs inotify";
#else
    TempDir dir;
    const auto path = dir.write("run.dat", RecordingBytes(FinishedRun(1537)));
    const FileWatch watch(path);
    Analyze(Utf16Path(path));
    EXPECT_EQ(watch.drain().opens, 0);
    // The watch's own proof that it would have seen an open.
    std::ifstream(path).close();
    EXPECT_EQ(watch.drain().opens, 1);
#endif
}

#ifdef _WIN32
// Without a way to watch opens, the system itself can refuse any open that asks to write: a
// handle that shares the file with readers only. A reader that opened the file for writing
// would then fail, and its line would fall back to what an unopenable file gives.
TEST(AnalyzeReplayTest, ReadsAFileThatOnlyReadersMayShare) {
    TempDir dir;
    const auto path = dir.write("run.rec", RecordingBytes(FinishedRun(1537)));
    const HANDLE readersOnly = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(readersOnly, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Analyze(Utf16Path(path)),
              (AnalysisReport{u"Level: QWQUU001.LEV", u"Time:      0:15,37", u"Points: 100"}));
    ::CloseHandle(readersOnly);
}
#endif

// Every reader opens the recording by its name as spelt, whatever the code page, so that the
// file the existence test found is the file read. A code page that cannot spell a name (ASCII;
// on Windows also the system's own, such as 1252, which lacks "✓" and whose best fit makes
// "a" of "ā") must neither lead a reader to another file nor leave the recording unread.
TEST(AnalyzeReplayTest, EveryReaderOpensTheNameAsSpelt) {
    TempDir dir;
    const auto scoring = RecordingBytes(FinishedRun(1537));
    const AnalysisReport scored{u"Level: QWQUU001.LEV", u"Time:      0:15,37", u"Points: 100"};
    const struct {
        const char* name;  // UTF-8
        std::vector<unsigned char> bytes;
        AnalysisReport expected;
    } cases[] = {
        {"a.rec", scoring, scored},
        {"\xC4\x81.rec",  // a with macron, beside the "a.rec" a best fit would make of it
         RecordingBytes(FinishedRun(1612, "QWQUU002.LEV")),
         {u"Level: QWQUU002.LEV", u"Time:      0:16,12", kWrongLevel}},
        {"\xC3\xA9.rec", scoring, scored},      // e with acute
        {"\xE2\x9C\x93.rec", scoring, scored},  // check mark
        {"z.rec", scoring, scored},
        {"z\xC3\xA1vod \xF0\x9F\x90\xA2.rec", scoring, scored},  // a turtle: a surrogate pair
    };
    for (const auto& c : cases) {
        dir.write(c.name, c.bytes);
    }
    const std::unique_ptr<CodePage> system = ReadSystemCodePage();
    const AsciiCodePage ascii;
    const struct {
        const char* what;
        const CodePage& codePage;
    } codePages[] = {{"system code page", *system}, {"ASCII", ascii}};
    for (const auto& p : codePages) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(p.what) + ": " + c.name);
            const std::u16string path = Utf16Path(dir.path() / testing::Utf8Path(c.name));
            EXPECT_EQ(AnalyzeReplay(path, p.codePage), c.expected);
        }
    }
}

// Files of the kernel's pseudo file systems claim to be regular files; reading one can use up
// kernel state (the kernel log). Reached through a link named like a recording, such a file is
// refused exactly like a device, and nothing is read.
TEST(AnalyzeReplayTest, PseudoFilesAndDevicesAreRefused) {
#ifdef _WIN32
    // Under Wine the host's /proc shows through its drive Z:, but no link can lead there.
    GTEST_SKIP() << "Linux pseudo files; the readers' tests refuse Windows devices";
#endif
    TempDir dir;
    int tried = 0;
    for (const char* target : {"/dev/null", "/proc/kmsg", "/proc/self/status", "/proc/version",
                               "/sys/kernel/uevent_seqnum"}) {
        struct stat info {};
        if (::stat(target, &info) != 0) {
            continue;  // not on this system
        }
        SCOPED_TRACE(target);
        ++tried;
        const auto link = dir.path() / ("k" + std::to_string(tried) + ".rec");
        std::filesystem::create_symlink(target, link);
        EXPECT_EQ(Analyze(Utf16Path(link)),
                  (AnalysisReport{kRefusedLevel, kRefusedTime, kRefusedPoints}));
    }
    if (tried < 2) {
        GTEST_SKIP() << "no procfs here";
    }
}

}  // namespace
}  // namespace zelvan
