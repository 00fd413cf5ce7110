#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "results/run_result.h"

namespace zelvan::testing {

// The readers' rules written as plainly as they are stated, one fixed-size read after another,
// with no chunks, holes or shortcuts beyond the one the rules allow (a failed stream repeats
// its held event, so a lying count is applied at once). The real readers must agree with these
// on every input.
RunResult ReferenceFinishResult(std::span<const std::byte> file);
std::uint32_t ReferenceScore(std::span<const std::byte> file);

}  // namespace zelvan::testing
