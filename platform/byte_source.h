#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zelvan {

// Where a reader's bytes come from: an open file, or memory in tests and fuzz targets.
class ByteSource {
  public:
    virtual ~ByteSource() = default;

    // Stores up to dst.size() next bytes at the start of dst and returns how many. Fewer than
    // asked only at the end of the data or on a read error; 0 means nothing more will come.
    virtual std::size_t read(std::span<std::byte> dst) = 0;

    // Moves n bytes forward without delivering them. Returns how many of them the data really
    // held (less than n when it ends inside the skip); costs nothing like reading them.
    virtual std::uint64_t skip(std::uint64_t n) = 0;

    // How many of the next bytes are known to be zeros without reading them: the rest of a hole
    // in a sparse file. 0 when the next byte is data, or when the source cannot tell. Readers
    // skip such a run and apply its effect at once, so that a file's apparent size costs nothing.
    virtual std::uint64_t zerosAhead() { return 0; }

    // Every byte from here to the end of the data, when the source holds them in memory
    // already: a reader then walks them where they lie instead of copying them into a buffer of
    // its own. Nothing when they have to be read (a file). Moves nothing; skip() does.
    virtual std::optional<std::span<const std::byte>> heldBytes() const { return std::nullopt; }
};

// A source that can start over: every reading of an analysis reads the recording from its
// first byte, and all of them read it through one such source, so that they read one file.
class RewindableSource : public ByteSource {
  public:
    // Back to the first byte, as if nothing had been read.
    virtual void rewind() = 0;
};

// A source over bytes the caller keeps alive.
class MemoryByteSource final : public RewindableSource {
  public:
    explicit MemoryByteSource(std::span<const std::byte> bytes) : bytes_(bytes) {}

    std::size_t read(std::span<std::byte> dst) override;
    std::uint64_t skip(std::uint64_t n) override;
    std::optional<std::span<const std::byte>> heldBytes() const override {
        return bytes_.subspan(position_);
    }
    void rewind() override { position_ = 0; }

  private:
    std::span<const std::byte> bytes_;
    std::size_t position_ = 0;
};

}  // namespace zelvan
