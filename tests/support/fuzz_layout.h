#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "recording/recording_stream.h"
#include "tests/support/holed_memory_source.h"
#include "tests/support/zero_runs.h"

namespace zelvan::testing {

// How a fuzz input is read besides the plain way: the buffer size and which zero runs are holes,
// both taken from the input's length so that the bytes keep meaning a recording and the fuzzer
// still reaches every combination. Small buffers put chunk boundaries and hole edges all over a
// small input.
struct ReadingLayout {
    std::size_t chunkSize;
    std::vector<ByteRange> holes;
};

inline ReadingLayout LayoutFor(std::span<const std::byte> bytes) {
    static constexpr std::size_t kChunkSizes[] = {1, 5, 16, 17, 30, 31, 64, 100, 480, 4096};
    static constexpr std::size_t kShortestHole[] = {0, 1, 3, 16, 32};
    const std::size_t chunks = std::size(kChunkSizes);
    const std::size_t shortest = kShortestHole[(bytes.size() / chunks) % std::size(kShortestHole)];
    return {kChunkSizes[bytes.size() % chunks],
            shortest == 0 ? std::vector<ByteRange>{} : ZeroRunsAsHoles(bytes, shortest)};
}

}  // namespace zelvan::testing
