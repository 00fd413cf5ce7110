// Throughput and memory of the points score on a 1 GiB file, against plain sequential read()
// of the same file in the same run. Prints ratios; the goals are a throughput ratio of at
// least 0.80 and less than 8 MiB more peak memory for 1 GiB than for an empty file.
//
//   points_throughput [size in MiB, default 1024] [random|never|all, default all three]
//
// The file goes to $TMPDIR (or /tmp) and is removed afterwards. Memory is measured in fresh
// child processes (this program started again with --score), so that nothing the parent
// allocated counts.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/plain_read.h"
#include "recording/compute_points.h"

namespace {

using zelvan::bench::BestTime;
using zelvan::bench::PlainRead;

constexpr std::size_t kMiB = std::size_t{1024} * 1024;
constexpr std::size_t kReadSize = zelvan::bench::kPlainReadSize;
// The scorer's own read size (16 blocks times 1024). Plain read() in reads of this size is shown
// too: part of the scorer's lead over the 256 KiB reads is just its fewer system calls.
constexpr std::size_t kScorerReadSize = std::size_t{30} * 16 * 1024;

// How the first byte of every 30-byte block is chosen; the other bytes are random.
enum class FirstBytes {
    Random,         // 9 in 256 blocks count; the factor settles after some 20 MB
    NeverCounting,  // no block counts: the scan is pure reading
    AllCounting,    // every block counts and the factor wanders without ever settling
};

struct FirstBytesText {
    FirstBytes kind;
    const char* name;         // as given on the command line
    const char* description;  // as printed
};
constexpr FirstBytesText kFirstBytesTexts[] = {
    {FirstBytes::Random, "random", "random bytes"},
    {FirstBytes::NeverCounting, "never", "random bytes, no block counts"},
    {FirstBytes::AllCounting, "all", "random bytes, every block counts, never settles"},
};

const FirstBytesText& TextOf(FirstBytes kind) {
    for (const FirstBytesText& text : kFirstBytesTexts) {
        if (text.kind == kind) {
            return text;
        }
    }
    return kFirstBytesTexts[0];
}

const char* Name(FirstBytes kind) {
    return TextOf(kind).name;
}
const char* Describe(FirstBytes kind) {
    return TextOf(kind).description;
}

// 99/97 pairs scale by 0.99989; one more 99 after every 100 pairs nearly balances that, so the
// factor drifts by only e^-180 over 1 GiB and stays a normal double.
unsigned char CountingByte(std::uint64_t block) {
    const std::uint64_t inPeriod = block % 201;
    return inPeriod == 200 ? 99 : (inPeriod % 2 == 0 ? 99 : 97);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void WriteFile(const std::filesystem::path& path, std::size_t size, FirstBytes kind) {
    const std::unique_ptr<std::FILE, FileCloser> out(std::fopen(path.c_str(), "wb"));
    if (!out) {
        std::perror("create");
        std::exit(1);
    }
    std::mt19937_64 rng(20240601);
    std::vector<unsigned char> chunk(std::size_t{30} *
                                     65536);  // whole blocks, so block k starts at 30k
    std::uint64_t block = 0;
    for (std::size_t written = 0; written < size;) {
        for (std::size_t i = 0; i < chunk.size(); i += 8) {
            const std::uint64_t word = rng();
            std::memcpy(chunk.data() + i, &word, 8);
        }
        for (std::size_t i = 0; i < chunk.size(); i += 30, ++block) {
            if (kind == FirstBytes::NeverCounting) {
                chunk[i] = static_cast<unsigned char>(100 + chunk[i] % 156);
            } else if (kind == FirstBytes::AllCounting) {
                chunk[i] = CountingByte(block);
            }
        }
        const std::size_t n = std::min(chunk.size(), size - written);
        if (std::fwrite(chunk.data(), 1, n, out.get()) != n) {
            std::perror("write");
            std::exit(1);
        }
        written += n;
    }
}

std::u16string Score(const std::filesystem::path& path) {
    return zelvan::ComputePoints(path.u16string());
}

// Peak resident memory, in KiB, of a fresh process that scores `path`.
long PeakMemoryOfScoring(const char* self, const std::filesystem::path& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(self, self, "--score", path.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "scoring child failed\n");
        std::exit(1);
    }
    return usage.ru_maxrss;
}

std::string Text(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--score") {
        const std::u16string score = Score(argv[2]);
        return score.empty() ? 1 : 0;
    }
    const std::size_t sizeMiB = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1024;
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path dir = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    const auto file = dir / ("zelvan-points-bench-" + std::to_string(::getpid()) + ".rec");
    const auto empty = dir / ("zelvan-points-bench-" + std::to_string(::getpid()) + "-empty.rec");
    WriteFile(empty, 0, FirstBytes::Random);

    std::printf("file: %zu MiB in %s; reads of %zu KiB; best of 5 runs in CPU time\n", sizeMiB,
                dir.c_str(), kReadSize / 1024);
    const std::string only = argc > 2 ? argv[2] : "";
    for (const FirstBytes kind :
         {FirstBytes::Random, FirstBytes::NeverCounting, FirstBytes::AllCounting}) {
        if (!only.empty() && only != Name(kind)) {
            continue;
        }
        WriteFile(file, sizeMiB * kMiB, kind);
        volatile std::uint64_t sink = PlainRead(file);  // warms the page cache
        std::u16string score;
        const double readTime = BestTime(5, [&] { sink = sink + PlainRead(file); });
        const double scoreTime = BestTime(5, [&] { score = Score(file); });
        const double sameSizeTime =
            BestTime(5, [&] { sink = sink + PlainRead<kScorerReadSize>(file); });
        const double mib = static_cast<double>(sizeMiB);
        std::printf("\n%s: score %s\n", Describe(kind), Text(score).c_str());
        std::printf("  plain read()    %8.3f s  %8.0f MiB/s\n", readTime, mib / readTime);
        std::printf("  ComputePoints   %8.3f s  %8.0f MiB/s\n", scoreTime, mib / scoreTime);
        std::printf("  ratio (goal >= 0.80): %.2f\n", readTime / scoreTime);
        std::printf("  plain read() in the scorer's %zu KiB reads: %.3f s, ratio %.2f\n",
                    kScorerReadSize / 1024, sameSizeTime, sameSizeTime / scoreTime);
        if (kind == FirstBytes::AllCounting) {
            const long big = PeakMemoryOfScoring(argv[0], file);
            const long none = PeakMemoryOfScoring(argv[0], empty);
            std::printf(
                "\npeak memory of scoring: %ld KiB for %zu MiB, %ld KiB for an empty file,"
                " difference %ld KiB (goal < 8192 KiB)\n",
                big, sizeMiB, none, big - none);
        }
    }
    std::filesystem::remove(file);
    std::filesystem::remove(empty);
    return 0;
}
