// Any bytes as a recording: the finish reader must neither crash nor hang on lying counts, its
// result is one that the parser can produce, and whatever buffer size and holes it reads the
// bytes with, it gives what the plainest reading of the rules gives. The same bytes as an event
// list alone must give the plain rule's finish, to the bit, and count with every instruction set
// the processor runs.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "recording/event_scan.h"
#include "recording/read_finish_result.h"
#include "tests/support/fuzz_layout.h"
#include "tests/support/holed_memory_source.h"
#include "tests/support/reference_readers.h"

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
    if (result != zelvan::testing::ReferenceFinishResult(bytes)) {
        std::abort();
    }
    zelvan::testing::ReadingLayout layout = zelvan::testing::LayoutFor(bytes);
    zelvan::testing::HoledMemorySource holed(bytes, std::move(layout.holes));
    if (zelvan::ReadFinishResultFrom(holed, layout.chunkSize) != result) {
        std::abort();
    }

    // A count that sometimes claims more events than there are.
    const auto eventCount = static_cast<std::uint32_t>(size / 16 + size % 3);
    const zelvan::recording::EventScan expected = zelvan::testing::ReferenceScan(bytes, eventCount);
    for (const auto instructions : zelvan::recording::AvailableScanInstructions()) {
        // The whole list in one buffer, and the layout's buffers and holes.
        for (const bool asLaidOut : {false, true}) {
            zelvan::testing::HoledMemorySource events(
                bytes, asLaidOut ? zelvan::testing::LayoutFor(bytes).holes
                                 : std::vector<zelvan::testing::ByteRange>{});
            zelvan::recording::RecordingStream stream(events,
                                                      asLaidOut ? layout.chunkSize : size + 1);
            const zelvan::recording::EventScan scan =
                zelvan::recording::ScanEvents(stream, eventCount, instructions);
            if (std::bit_cast<std::uint64_t>(scan.finishTime) !=
                    std::bit_cast<std::uint64_t>(expected.finishTime) ||
                scan.typeZeroCount != expected.typeZeroCount) {
                std::abort();
            }
        }
    }
    return 0;
}
