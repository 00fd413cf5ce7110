// Any bytes as a recording: the finish reader must neither crash nor hang on lying counts, and
// its result is one that the parser can produce.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "recording/read_finish_result.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes =
        size == 0 ? std::span<const std::byte>() : std::as_bytes(std::span(data, size));
    zelvan::MemoryByteSource source(bytes);
    const zelvan::RunResult result = zelvan::ReadFinishResultFrom(source);
    // A time or a count from 1 to 50, never both, with seconds and hundredths in range.
    const bool validTime =
        result.hasTime() && result.apples == 0 && result.seconds < 60 && result.hundredths < 100;
    const bool validCount = !result.hasTime() && result.apples <= 50;
    if (!validTime && !validCount) {
        std::abort();
    }
    return 0;
}
