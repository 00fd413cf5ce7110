#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/byte_source.h"
#include "recording/file_reading.h"

namespace zelvan {

// The points scan's read size: 16384 blocks of 30 bytes (480 KiB), so that every full read ends
// on a block boundary. Each read costs a fixed few microseconds of system call besides its copy,
// so bigger reads pay less; this size still keeps the buffer in a 1 MiB L2 cache between the
// copy into it and the walk. Measured: 240 KiB and 960 KiB reads make the scan some 5% slower.
// The rule's 30-byte reads are only a way of walking the blocks.
inline constexpr std::size_t kPointsChunkSize = std::size_t{16384} * 30;

// The points score of the recording at `path`, opened by the name as spelt, as decimal text "0"
// to "150"; "0" when the file cannot be opened.
std::u16string ComputePoints(std::u16string_view path);

// The score itself, 0 to 150, and whether the file could be opened.
FileReading<std::uint32_t> TryComputePoints(std::u16string_view path);

// The score, 0 to 150, of the bytes of an already opened source, read in chunks of
// `chunkSize` bytes (at least one block). Tests and fuzz targets pass small chunks so that small
// inputs cross chunk boundaries.
std::uint32_t ScoreRecording(ByteSource& source, std::size_t chunkSize = kPointsChunkSize);

}  // namespace zelvan
