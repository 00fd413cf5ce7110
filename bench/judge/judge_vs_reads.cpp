// Judging a batch against the least any program can do with it. zelvan-judge opens each
// recording three times, as the three readers must; a plain loop that finds the same files and
// opens and reads each of them three times is the floor. Both run as whole processes, in pairs
// (their order alternating), from a warm cache; each pair gives the ratio of their CPU times
// (user and system: on a shared machine wall time mostly measures the neighbours), and the
// median of the pairs is the result. Goal: 1.5 or less.
//
//   judge_vs_reads path/to/zelvan-judge [recordings] [pairs]
//   judge_vs_reads --read-three-times FOLDER     the plain loop itself
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What cat reads at a time.
constexpr std::size_t kReadSize = std::size_t{128} * 1024;

int ReadThreeTimes(const char* folder) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(kReadSize);
    std::uint64_t total = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        for (int opening = 0; opening < 3; ++opening) {
            const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
            for (ssize_t got; (got = ::read(fd, buffer.get(), kReadSize)) > 0;) {
                total += static_cast<std::uint64_t>(got) + static_cast<unsigned char>(buffer[0]);
            }
            ::close(fd);
        }
    }
    // The sum keeps the reads from being optimised away.
    return total == 1 ? 1 : 0;
}

void Put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Typical recordings of about 20 KB in folders of a thousand: the right level and a finish
// inside the 10..20 s window, so that every file is read by all three readers. Frame bytes are
// pseudo-random, so about a thirtieth of the 30-byte blocks count towards the points.
void MakeRecordings(const fs::path& folder, int count) {
    std::mt19937_64 random(8);
    std::uniform_real_distribution<double> finishes(4.5, 8.5);  // 10.3 s .. 19.5 s
    constexpr std::uint32_t kFrames = 750;
    for (int i = 0; i < count; ++i) {
        const fs::path sub = folder / std::to_string(i / 1000);
        fs::create_directories(sub);
        std::string bytes;
        Put32(bytes, kFrames);
        bytes.append(16, '\0');
        bytes += "QWQUU001.LEV";
        for (std::uint32_t k = 0; k < 27 * kFrames + 4; ++k) {
            bytes += static_cast<char>(random() & 0xFF);
        }
        const double finish = finishes(random);
        Put32(bytes, 11);
        for (int k = 0; k <= 10; ++k) {
            const double time = k < 10 ? finish * k / 10 : finish;
            char stored[8];
            std::memcpy(stored, &time, sizeof stored);
            bytes.append(stored, sizeof stored);
            bytes.append(4, '\0');
            Put32(bytes, k < 10 ? static_cast<std::uint32_t>(3 + k % 5) : 0);
        }
        std::ofstream(sub / ("run" + std::to_string(i) + ".rec"), std::ios::binary) << bytes;
    }
}

struct Cost {
    double cpu = 0;   // user and system seconds
    double wall = 0;  // seconds
};

// Runs a program to its end, its output thrown away.
Cost Run(std::vector<std::string> argv) {
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (std::string& word : argv) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "judge_vs_reads: %s failed\n", argv[0].c_str());
        std::exit(2);
    }
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime),
            std::chrono::duration<double>(end - start).count()};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--read-three-times") {
        return ReadThreeTimes(argv[2]);
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: judge_vs_reads path/to/zelvan-judge [recordings] [pairs]\n");
        return 2;
    }
    const std::string judge = argv[1];
    const int count = argc > 2 ? std::stoi(argv[2]) : 10000;
    const int pairs = argc > 3 ? std::stoi(argv[3]) : 11;
    const fs::path self = fs::canonical("/proc/self/exe");

    char pattern[] = "/tmp/judge-vs-reads-XXXXXX";
    const fs::path work = ::mkdtemp(pattern);
    const fs::path folder = work / "runs";
    MakeRecordings(folder, count);
    std::printf("%d recordings in %s, %d pairs\n", count, folder.c_str(), pairs);

    const std::vector<std::string> loop = {self.string(), "--read-three-times", folder.string()};
    const std::vector<std::string> judging = {judge, folder.string()};
    // Warm the page cache; nothing is dropped from it.
    Run(loop);
    Run(judging);

    std::vector<double> cpuRatios;
    std::vector<double> wallRatios;
    std::vector<double> loopCpu;
    std::vector<double> judgeCpu;
    for (int i = 0; i < pairs; ++i) {
        Cost reads;
        Cost judged;
        if (i % 2 == 0) {
            reads = Run(loop);
            judged = Run(judging);
        } else {
            judged = Run(judging);
            reads = Run(loop);
        }
        cpuRatios.push_back(judged.cpu / reads.cpu);
        wallRatios.push_back(judged.wall / reads.wall);
        loopCpu.push_back(reads.cpu);
        judgeCpu.push_back(judged.cpu);
    }
    fs::remove_all(work);
    std::printf("plain loop, three reads a file: %8.1f ms CPU (median)\n", Median(loopCpu) * 1e3);
    std::printf("zelvan-judge:                   %8.1f ms CPU (median), %.1f us per recording\n",
                Median(judgeCpu) * 1e3, Median(judgeCpu) * 1e6 / count);
    std::printf("ratio judge/loop, median of the pairs: %.2f CPU (goal <= 1.5), %.2f wall\n",
                Median(cpuRatios), Median(wallRatios));
    return 0;
}
