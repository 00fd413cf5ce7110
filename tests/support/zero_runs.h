#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "tests/support/holed_memory_source.h"

namespace zelvan::testing {

// Every run of at least `shortest` zero bytes, as holes for a memory source: the same bytes then
// read the same, while the readers' hole paths take the runs over.
std::vector<ByteRange> ZeroRunsAsHoles(std::span<const std::byte> bytes, std::size_t shortest);

}  // namespace zelvan::testing
