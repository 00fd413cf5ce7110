#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelvan::testing {

// Complete 30-byte blocks with the given first bytes; the other bytes of each block are
// `fill`, so that only the first byte can make a block count.
inline std::vector<unsigned char> Blocks(const std::vector<unsigned char>& firstBytes,
                                         unsigned char fill = 0) {
    std::vector<unsigned char> bytes;
    bytes.reserve(firstBytes.size() * 30);
    for (const unsigned char first : firstBytes) {
        bytes.push_back(first);
        bytes.insert(bytes.end(), 29, fill);
    }
    return bytes;
}

}  // namespace zelvan::testing
