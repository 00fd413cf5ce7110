// The readers' cost must follow the bytes a file really holds: a lying eventCount or frameCount
// is answered in microseconds, and a frame area is skipped, not read, so that the time stays
// flat however large it is. Compare the sparse-file rows with each other and with the
// lying-count rows; all should be of the same order.
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/byte_source.h"
#include "platform/code_page.h"
#include "recording/read_finish_result.h"
#include "recording/read_level_name.h"

namespace {

using zelvan::RunResult;

void PutU32(std::vector<char>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
}

void PutEvent(std::vector<char>& out, double time, std::uint32_t type) {
    const auto bits = std::bit_cast<std::uint64_t>(time);
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<char>(bits >> (8 * i)));
    }
    PutU32(out, 0);
    PutU32(out, type);
}

std::vector<char> Header(std::uint32_t frameCount) {
    std::vector<char> out;
    PutU32(out, frameCount);
    out.insert(out.end(), 16, 'H');
    const std::string name = "QWQUU001.LEV";
    out.insert(out.end(), name.begin(), name.end());
    return out;
}

// eventCount claims 2^32 - 1 events; three follow, and the held last one is of type 0 at a
// negative time, the case whose missing events all count.
std::vector<char> LyingEventCount() {
    std::vector<char> out = Header(0);
    out.insert(out.end(), 4, '\0');
    PutU32(out, 0xFFFFFFFFu);
    for (int i = 0; i < 3; ++i) {
        PutEvent(out, -1.0, 0);
    }
    return out;
}

std::vector<char> LyingFrameCount() {
    std::vector<char> out = Header(0xFFFFFFFFu);
    out.insert(out.end(), 4, '\0');
    PutU32(out, 1);
    PutEvent(out, 6.77, 0);
    return out;
}

class TempFile {
  public:
    explicit TempFile(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("zelvan-bench-" + std::to_string(::getpid()) + "-" + name)) {}
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Writes `head` at the start and `tail` at `tailOffset`; the gap between stays a hole.
    void write(const std::vector<char>& head, std::uint64_t tailOffset,
               const std::vector<char>& tail) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(head.data(), static_cast<std::streamsize>(head.size()));
        out.seekp(static_cast<std::streamoff>(tailOffset));
        out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    }
    std::u16string path() const { return path_.u16string(); }

  private:
    std::filesystem::path path_;
};

void BM_LyingEventCountInMemory(benchmark::State& state) {
    const std::vector<char> file = LyingEventCount();
    const auto bytes = std::as_bytes(std::span(file));
    for (auto _ : state) {
        zelvan::MemoryByteSource source(bytes);
        benchmark::DoNotOptimize(zelvan::ReadFinishResultFrom(source));
    }
}
BENCHMARK(BM_LyingEventCountInMemory)->Unit(benchmark::kMicrosecond);

void RunOnFile(benchmark::State& state, const TempFile& file, const RunResult& expected) {
    if (zelvan::ReadFinishResult(file.path()) != expected) {
        state.SkipWithError("unexpected result");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(zelvan::ReadFinishResult(file.path()));
    }
}

void BM_LyingEventCountFile(benchmark::State& state) {
    TempFile file("lying-events.rec");
    file.write(LyingEventCount(), 0, {});
    // A count beyond 50 is no result.
    RunOnFile(state, file, RunResult{});
}
BENCHMARK(BM_LyingEventCountFile)->Unit(benchmark::kMicrosecond);

void BM_LyingFrameCountFile(benchmark::State& state) {
    TempFile file("lying-frames.rec");
    file.write(LyingFrameCount(), 0, {});
    RunOnFile(state, file, RunResult{});
}
BENCHMARK(BM_LyingFrameCountFile)->Unit(benchmark::kMicrosecond);

// A complete recording whose frame area of 27 * frameCount + 4 bytes is a hole in a sparse
// file; the finish at 6.77 units reads as 15.49 seconds.
void BM_SparseFrameAreaFile(benchmark::State& state) {
    const auto frameCount = static_cast<std::uint32_t>(state.range(0));
    const std::uint64_t frameArea = 27ull * frameCount + 4;
    TempFile file("sparse-" + std::to_string(frameCount) + ".rec");
    std::vector<char> tail;
    PutU32(tail, 1);
    PutEvent(tail, 6.77, 0);
    file.write(Header(frameCount), 32 + frameArea, tail);
    state.counters["frame_area_MiB"] = static_cast<double>(frameArea) / (1024.0 * 1024.0);
    RunOnFile(state, file, RunResult{.hundredths = 49, .seconds = 15});
}
BENCHMARK(BM_SparseFrameAreaFile)
    ->Arg(0)
    ->Arg(1 << 10)
    ->Arg(1 << 20)
    ->Arg(10'000'000)   // about 257 MiB
    ->Arg(150'000'000)  // about 3.8 GiB
    ->Unit(benchmark::kMicrosecond);

void BM_ReadLevelNameFile(benchmark::State& state) {
    TempFile file("name.rec");
    file.write(Header(0), 0, {});
    const zelvan::Utf8CodePage codePage;
    const std::u16string path = file.path();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zelvan::ReadLevelName(path, codePage));
    }
}
BENCHMARK(BM_ReadLevelNameFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
