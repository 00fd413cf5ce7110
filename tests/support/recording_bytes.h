#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelvan::testing {

// Builds the bytes of a recording: header, frame area, event list, in the file's layout.
struct RecordingEvent {
    double time;
    std::uint32_t type;
};

struct RecordingPlan {
    std::string levelName = "QWQUU001.LEV";  // up to 12 bytes, zero padded
    std::uint32_t frameCount = 0;
    std::vector<RecordingEvent> events;
};

std::vector<unsigned char> RecordingBytes(const RecordingPlan& plan);

// The finish time, in recording units, that converts to exactly `hundredths`: the middle of
// the hundredth, far from any rounding edge.
double TimeForHundredths(std::uint32_t hundredths);

}  // namespace zelvan::testing
