#pragma once

// What the throughput benchmarks measure a reader against: plain sequential read() of the same
// file, timed in this thread's CPU time.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>

namespace zelvan::bench {

constexpr std::size_t kPlainReadSize = std::size_t{256} * 1024;

// The buffer starts on a cache line, as the readers' do: a copy into one that starts 16 bytes
// past it (a plain heap allocation of this size) is about a fifth slower, which would flatter
// the ratio.
template <std::size_t kSize>
struct alignas(64) ReadBuffer {
    std::array<char, kSize> bytes;
};

// Reads the whole file; the sum keeps the reads from being optimised away.
template <std::size_t kSize = kPlainReadSize>
std::uint64_t PlainRead(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    const auto buffer = std::make_unique_for_overwrite<ReadBuffer<kSize>>();
    std::uint64_t total = 0;
    for (ssize_t got; (got = ::read(fd, buffer->bytes.data(), kSize)) > 0;) {
        total += static_cast<std::uint64_t>(got) + static_cast<unsigned char>(buffer->bytes[0]);
    }
    ::close(fd);
    return total;
}

inline double ThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Best of `rounds` runs, in seconds of this thread's CPU time (user and system, so the copying
// done by read() counts): on a shared machine wall time mostly measures the neighbours.
inline double BestTime(int rounds, const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        const double start = ThreadSeconds();
        work();
        best = std::min(best, ThreadSeconds() - start);
    }
    return best;
}

}  // namespace zelvan::bench
