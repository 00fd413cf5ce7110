#pragma once

#include <cstddef>
#include <cstdint>

namespace zelvan::recording {

// What the readers know of a recording. All numbers are little-endian.
//
//   offset        size     field
//   0             4        frameCount (u32)
//   4             12       headerBlock (not interpreted)
//   16            4        headerWord (not interpreted)
//   20            12       levelFileName (8-bit, ends at the first zero byte or fills all 12)
//   32            27N+4    frameArea, N = frameCount, length taken modulo 2^32
//   36+27N        4        eventCount (u32)
//   40+27N        16M      M events: time (f64), detail (4 bytes), type (u32)
inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kHeaderBlockSize = 12;
inline constexpr std::size_t kHeaderWordSize = 4;
inline constexpr std::size_t kLevelFileNameSize = 12;
inline constexpr std::uint32_t kFrameRecordSize = 27;
inline constexpr std::uint32_t kFrameAreaTrailer = 4;
inline constexpr std::size_t kEventSize = 16;
// Offsets inside an event: time (f64), detail (4 bytes), type (u32).
inline constexpr std::size_t kEventTimeOffset = 0;
inline constexpr std::size_t kEventDetailOffset = 8;
inline constexpr std::size_t kEventTypeOffset = 12;

}  // namespace zelvan::recording
