// The finish-result scan against plain sequential read() of the same file in the same run, and
// a sparse recording far larger than the disk, judged whole. Prints ratios and times; the goals
// are a throughput ratio of at least 0.80 and less than 100 ms for the sparse recording.
//
//   event_scan_throughput [size in MiB, default 1024] [folder for the sparse file, default
//                          $TMPDIR or /tmp] [sparse size in GiB, default 15360 (15 TiB)]
//
// The dense files go to $TMPDIR (or /tmp) and are removed afterwards, as is the sparse one.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/analyze_replay.h"
#include "bench/support/plain_read.h"
#include "platform/code_page.h"
#include "recording/read_finish_result.h"
#include "results/run_result.h"

namespace {

using zelvan::bench::BestTime;
using zelvan::bench::PlainRead;

constexpr std::size_t kMiB = std::size_t{1024} * 1024;
constexpr std::size_t kReadSize = zelvan::bench::kPlainReadSize;
constexpr std::size_t kHeaderAndCount = 40;  // a header with no frames, then eventCount

// Which events fill the file. A stream of ordinary events has no event of type 0 at all; the
// others make the scan look at times too, and the last four are built against a scan that
// branches on what it finds: where each group of 16 events ends up (finish, no finish, kept,
// undone) changes from one group to the next, or at the last event of every group.
enum class Events {
    NoTypeZero,        // every event of type 7: no finish, nothing counted
    AllTypeZero,       // every event of type 0 at one time: a finish that every event renews
    Mixed,             // random types, one in 16 of type 0, random times: the finish comes and goes
    EveryOther,        // type 0 every other event, times +0.0 and -0.0: all equal, so it stands
    UndoneAtGroupEnd,  // a finish at every event but each 16th, which is of type 3 at a NaN time
    HalfRandom,  // random: half of type 0, most at one time, the rest NaN, +0.0, -0.0, another
};

struct EventsText {
    Events kind;
    const char* description;
};
constexpr EventsText kEventsTexts[] = {
    {Events::NoTypeZero, "every event of type 7"},
    {Events::AllTypeZero, "every event of type 0 at one time"},
    {Events::Mixed, "random types (1 in 16 of type 0) and times"},
    {Events::EveryOther, "type 0 every other event, every third time -0.0, the others +0.0"},
    {Events::UndoneAtGroupEnd, "a finish undone by every 16th event (type 3, NaN time)"},
    {Events::HalfRandom, "random: half of type 0, 3 in 4 at one time, else NaN, +0.0, -0.0, 1.0"},
};

void PutU32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

void PutF64(unsigned char* at, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        at[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
}

std::vector<unsigned char> HeaderBytes(std::uint32_t eventCount) {
    std::vector<unsigned char> header(kHeaderAndCount, 'H');
    PutU32(header.data(), 0);  // no frames: the frame area is its 4 trailing bytes
    std::memcpy(header.data() + 20, "QWQUU001.LEV", 12);
    PutU32(header.data() + 32, 0);
    PutU32(header.data() + 36, eventCount);
    return header;
}

struct TimeAndType {
    double time;
    std::uint32_t type;
};

// Event `index` of the list, from one random number of 64 bits.
TimeAndType EventFor(Events kind, std::uint64_t index, std::uint64_t random) {
    switch (kind) {
        case Events::NoTypeZero:
            return {static_cast<double>(random % 100000) / 64.0, 7};
        case Events::AllTypeZero:
            return {6.77, 0};
        case Events::Mixed:
            return {
                static_cast<double>(random % 4),
                (random >> 8) % 16 == 0 ? 0 : static_cast<std::uint32_t>(1 + (random >> 16) % 9)};
        case Events::EveryOther:
            return {index % 3 == 0 ? -0.0 : 0.0, index % 2 == 0 ? 0u : 5u};
        case Events::UndoneAtGroupEnd:
            return index % 16 == 15 ? TimeAndType{std::numeric_limits<double>::quiet_NaN(), 3}
                                    : TimeAndType{6.77, 0};
        case Events::HalfRandom: {
            static constexpr double kOthers[] = {std::numeric_limits<double>::quiet_NaN(), 0.0,
                                                 -0.0, 1.0};
            const double time = random % 4 != 0 ? 6.77 : kOthers[(random >> 2) % 4];
            return {time, (random >> 4) % 2 == 0 ? 0u : 2u};
        }
    }
    return {};
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void WriteEvents(const std::filesystem::path& path, std::size_t size, Events kind) {
    const std::unique_ptr<std::FILE, FileCloser> out(std::fopen(path.c_str(), "wb"));
    if (!out) {
        std::perror("create");
        std::exit(1);
    }
    const auto eventCount = static_cast<std::uint32_t>((size - kHeaderAndCount) / 16);
    const std::vector<unsigned char> header = HeaderBytes(eventCount);
    std::fwrite(header.data(), 1, header.size(), out.get());
    std::mt19937_64 rng(20240601);
    std::vector<unsigned char> chunk(std::size_t{16} * 65536);
    for (std::uint64_t written = 0; written < std::uint64_t{eventCount} * 16;) {
        for (std::size_t at = 0; at < chunk.size(); at += 16) {
            const std::uint64_t random = rng();
            const std::uint64_t index = (written + at) / 16;
            PutU32(&chunk[at + 8], static_cast<std::uint32_t>(random >> 32));
            const auto [time, type] = EventFor(kind, index, random);
            PutF64(&chunk[at], time);
            PutU32(&chunk[at + 12], type);
        }
        const auto n = static_cast<std::size_t>(
            std::min<std::uint64_t>(chunk.size(), std::uint64_t{eventCount} * 16 - written));
        if (std::fwrite(chunk.data(), 1, n, out.get()) != n) {
            std::perror("write");
            std::exit(1);
        }
        written += n;
    }
}

double WallSeconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string Text(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// A recording of `size` bytes holding only its header, a frame area of 4 bytes and eventCount
// 2^32 - 1: everything after that is a hole, so every event reads as 16 zero bytes.
bool WriteSparseRecording(const std::filesystem::path& path, std::uint64_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        return false;
    }
    const std::vector<unsigned char> header = HeaderBytes(0xFFFFFFFFu);
    const bool written =
        ::write(fd, header.data(), header.size()) == static_cast<ssize_t>(header.size()) &&
        ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ::close(fd);
    return written;
}

void SparseCase(const std::filesystem::path& folder, std::uint64_t sizeGiB) {
    const std::uint64_t size = sizeGiB << 30;
    const auto path = folder / ("zelvan-sparse-bench-" + std::to_string(::getpid()) + ".rec");
    std::printf("\nsparse recording of %llu GiB in %s (header, eventCount 2^32 - 1, then a hole)\n",
                static_cast<unsigned long long>(sizeGiB), folder.c_str());
    if (!WriteSparseRecording(path, size)) {
        std::printf(
            "  the file system there cannot hold a sparse file of this size (%s); give a folder on"
            " ext4, xfs or btrfs, or a smaller size\n",
            std::strerror(errno));
        std::filesystem::remove(path);
        return;
    }
    const zelvan::Utf8CodePage codePage;
    const std::u16string path16 = codePage.widen(path.string());
    zelvan::AnalysisReport report;
    // Wall time: this is how long the window would be frozen.
    const double finish = WallSeconds([&] { zelvan::ReadFinishResult(path16); });
    const double analysis = WallSeconds([&] { report = zelvan::AnalyzeReplay(path16, codePage); });
    std::printf("  ReadFinishResult %8.1f ms\n", finish * 1e3);
    std::printf("  AnalyzeReplay    %8.1f ms (goal < 100 ms): %s | %s | %s\n", analysis * 1e3,
                Text(report.levelLine).c_str(), Text(report.timeLine).c_str(),
                Text(report.pointsLine).c_str());
    std::filesystem::remove(path);
}

}  // namespace

// A file that cannot be written or removed ends the run with what the library said.
int main(int argc, char** argv) try {
    const std::size_t sizeMiB = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1024;
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path dir = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    const std::filesystem::path sparseDir = argc > 2 ? argv[2] : dir;
    const std::uint64_t sparseGiB = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 15360;
    const auto file = dir / ("zelvan-events-bench-" + std::to_string(::getpid()) + ".rec");
    const std::u16string file16 = file.u16string();

    std::printf(
        "file: %zu MiB of events in %s; plain reads of %zu KiB; best of 5 runs in CPU time\n",
        sizeMiB, dir.c_str(), kReadSize / 1024);
    for (const EventsText& events : kEventsTexts) {
        WriteEvents(file, sizeMiB * kMiB, events.kind);
        volatile std::uint64_t sink = PlainRead(file);  // warms the page cache
        zelvan::RunResult result;
        const double readTime = BestTime(5, [&] { sink = sink + PlainRead(file); });
        const double scanTime = BestTime(5, [&] { result = zelvan::ReadFinishResult(file16); });
        const double mib = static_cast<double>(sizeMiB);
        std::printf("\n%s: result \"%s\"\n", events.description, result.toText().c_str());
        std::printf("  plain read()      %8.3f s  %8.0f MiB/s\n", readTime, mib / readTime);
        std::printf("  ReadFinishResult  %8.3f s  %8.0f MiB/s\n", scanTime, mib / scanTime);
        std::printf("  ratio (goal >= 0.80): %.2f\n", readTime / scanTime);
    }
    std::filesystem::remove(file);
    SparseCase(sparseDir, sparseGiB);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "event_scan_throughput: %s\n", error.what());
    return 1;
}
