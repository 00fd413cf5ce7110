#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "recording/event_scan.h"
#include "results/run_result.h"

namespace zelvan::testing {

// The readers' rules written as plainly as they are stated, one fixed-size read after another,
// with no chunks, holes or shortcuts beyond the one the rules allow (a failed stream repeats
// its held event, so a lying count is applied at once). The real readers must agree with these
// on every input.
RunResult ReferenceFinishResult(std::span<const std::byte> file);
// The scan alone, over `events` read as the event list that eventCount claims.
recording::EventScan ReferenceScan(std::span<const std::byte> events, std::uint32_t eventCount);
std::uint32_t ReferenceScore(std::span<const std::byte> file);

}  // namespace zelvan::testing
