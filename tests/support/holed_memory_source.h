#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/byte_source.h"

namespace zelvan::testing {

// A run of bytes that a memory source reports as a hole.
struct ByteRange {
    std::uint64_t offset;
    std::uint64_t length;
};

// A source over bytes the caller keeps alive, with holes that read as zeros whatever the bytes
// hold there, so that the readers' hole paths run on small inputs.
class HoledMemorySource final : public RewindableSource {
  public:
    // `holes` in increasing order, not overlapping.
    HoledMemorySource(std::span<const std::byte> bytes, std::vector<ByteRange> holes);

    std::size_t read(std::span<std::byte> dst) override;
    std::uint64_t skip(std::uint64_t n) override;
    std::uint64_t zerosAhead() override;
    void rewind() override {
        bytes_.rewind();
        position_ = 0;
    }

  private:
    MemoryByteSource bytes_;
    std::uint64_t size_;
    std::vector<ByteRange> holes_;
    std::uint64_t position_ = 0;
};

}  // namespace zelvan::testing
