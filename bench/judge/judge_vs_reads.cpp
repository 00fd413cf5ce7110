// Judging a batch against the least any program can do with it: a plain loop that finds the same
// files and opens and reads each of them once, as zelvan-judge does, and beside it the loop that
// opens and reads each three times, once per reading, as the readers would by themselves. All
// three run as whole processes, in rounds (their order turning), from a warm cache; each round
// gives the ratios of the judge's times to each loop's, and the median of the rounds is the
// result. The goal is the wall time, which is what a user waits for: 1.15 or less against the
// one-open loop. The CPU times (user and system) are shown beside it, since the judge spreads
// its work over every core and the loops use one.
//
//   judge_vs_reads path/to/zelvan-judge [recordings] [rounds]
//   judge_vs_reads --read-once FOLDER            the one-open loop itself
//   judge_vs_reads --read-three-times FOLDER     the three-open loop itself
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
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What cat reads at a time.
constexpr std::size_t kReadSize = std::size_t{128} * 1024;

int ReadEach(const char* folder, int openings) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(kReadSize);
    std::uint64_t total = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        for (int opening = 0; opening < openings; ++opening) {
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

struct Ratios {
    std::vector<double> wall;
    std::vector<double> cpu;
};

void Print(const char* name, const std::vector<double>& wall, const std::vector<double>& cpu) {
    std::printf("%-32s %8.1f ms wall, %8.1f ms CPU (medians)\n", name, Median(wall) * 1e3,
                Median(cpu) * 1e3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--read-once") {
        return ReadEach(argv[2], 1);
    }
    if (argc == 3 && std::string(argv[1]) == "--read-three-times") {
        return ReadEach(argv[2], 3);
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: judge_vs_reads path/to/zelvan-judge [recordings] [rounds]\n");
        return 2;
    }
    const std::string judge = argv[1];
    const int count = argc > 2 ? std::stoi(argv[2]) : 10000;
    const int rounds = argc > 3 ? std::stoi(argv[3]) : 11;
    const fs::path self = fs::canonical("/proc/self/exe");

    char pattern[] = "/tmp/judge-vs-reads-XXXXXX";
    const fs::path work = ::mkdtemp(pattern);
    const fs::path folder = work / "runs";
    MakeRecordings(folder, count);
    std::printf("%d recordings of about 20 KB in %s, %d rounds, %u cores\n", count, folder.c_str(),
                rounds, std::thread::hardware_concurrency());

    const std::vector<std::vector<std::string>> programs = {
        {self.string(), "--read-once", folder.string()},
        {self.string(), "--read-three-times", folder.string()},
        {judge, folder.string()},
    };
    // Warm the page cache; nothing is dropped from it.
    for (const auto& program : programs) {
        Run(program);
    }

    std::vector<std::vector<double>> wall(programs.size());
    std::vector<std::vector<double>> cpu(programs.size());
    Ratios once;
    Ratios thrice;
    for (int round = 0; round < rounds; ++round) {
        std::vector<Cost> costs(programs.size());
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t which = (k + static_cast<std::size_t>(round)) % programs.size();
            costs[which] = Run(programs[which]);
        }
        for (std::size_t k = 0; k < programs.size(); ++k) {
            wall[k].push_back(costs[k].wall);
            cpu[k].push_back(costs[k].cpu);
        }
        once.wall.push_back(costs[2].wall / costs[0].wall);
        once.cpu.push_back(costs[2].cpu / costs[0].cpu);
        thrice.wall.push_back(costs[2].wall / costs[1].wall);
        thrice.cpu.push_back(costs[2].cpu / costs[1].cpu);
    }
    fs::remove_all(work);
    Print("loop, one open and read a file:", wall[0], cpu[0]);
    Print("loop, three a file:", wall[1], cpu[1]);
    Print("zelvan-judge:", wall[2], cpu[2]);
    std::printf(
        "ratio judge/one-open loop, median of the rounds:   %.2f wall (goal <= 1.15), %.2f CPU\n",
        Median(once.wall), Median(once.cpu));
    std::printf("ratio judge/three-open loop, median of the rounds: %.2f wall, %.2f CPU\n",
                Median(thrice.wall), Median(thrice.cpu));
    return 0;
}
