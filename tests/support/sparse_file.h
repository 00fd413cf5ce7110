#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace zelvan::testing {

// Bytes to put at an offset of a file whose other bytes are holes.
struct FilePiece {
    std::uint64_t offset;
    std::vector<std::byte> bytes;
};

// Makes a file of `size` bytes holding `pieces`, with everything between them left unwritten,
// which a file system that can makes holes of. False where the system cannot make the file.
bool WriteSparseFile(const std::filesystem::path& path, std::uint64_t size,
                     std::span<const FilePiece> pieces);

// The same bytes as they would read, for a dense copy.
std::vector<std::byte> DenseBytes(std::uint64_t size, std::span<const FilePiece> pieces);

// True when the file system really left a hole somewhere in the file.
bool HasHoles(const std::filesystem::path& path);

}  // namespace zelvan::testing
