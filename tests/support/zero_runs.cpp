/*
 * Collects runs of zero bytes in one pass, closing a run at each nonzero byte.
 */
#include "tests/support/zero_runs.h"

namespace zelvan::testing {

std::vector<ByteRange> ZeroRunsAsHoles(std::span<const std::byte> bytes, std::size_t shortest) {
    std::vector<ByteRange> holes;
    std::size_t start = 0;
    // Goes one step past the end to close a final run: 5 0 0 7 0 with shortest 1 gives {1, 2} and
    // {4, 1}.
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] == std::byte{0}) {
            continue;
        }
        if (i - start >= shortest && i > start) {
            holes.push_back({start, i - start});
        }
        start = i + 1;
    }
    return holes;
}

}  // namespace zelvan::testing
