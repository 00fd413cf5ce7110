#pragma once

#include <cstdint>
#include <vector>

#include "recording/recording_stream.h"

namespace zelvan::recording {

// What the scan of the event list leaves behind.
struct EventScan {
    // The time of the last event of type 0 when every later event has a time equal to it;
    // otherwise -1.0, which stands for no finish.
    double finishTime = -1.0;
    // Wider than the 32-bit count of the rules, so that repeated events cannot overflow it.
    std::int64_t typeZeroCount = 0;
};

// How many events one instruction looks at. Every choice gives the same result; the fastest the
// processor runs is the one to use, and tests run them all.
enum class ScanInstructions {
    kFastest,
    kAvx2,      // x86-64 processors that have it, checked at run time
    kSse2,      // every x86-64 processor
    kPortable,  // one event at a time: any processor
};

// The choices this build has and this processor runs, fastest first; kPortable is always there.
std::vector<ScanInstructions> AvailableScanInstructions();

// Runs exactly `eventCount` iterations of the event rule over the stream's next events, as
// fixed-size reads into held variables would: a read that stops early replaces only the
// low-order bytes it got, and once the stream has failed every further iteration applies the
// held event again. The cost follows the bytes the file really holds: events are walked where
// they lie in the buffer, a hole is applied at once, and a lying count costs nothing.
EventScan ScanEvents(RecordingStream& stream, std::uint32_t eventCount,
                     ScanInstructions instructions = ScanInstructions::kFastest);

}  // namespace zelvan::recording
