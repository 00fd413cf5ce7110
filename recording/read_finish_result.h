#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/byte_source.h"
#include "recording/file_reading.h"
#include "recording/recording_stream.h"
#include "results/run_result.h"

namespace zelvan {

// The run's result from the event list of the recording at `path`, opened by the name as spelt:
// the finish time, else the count of events of type 0 as apples, else the empty result (also
// when the file cannot be opened).
RunResult ReadFinishResult(std::u16string_view path);

// The same, and whether the file could be opened.
FileReading<RunResult> TryReadFinishResult(std::u16string_view path);

// The same from an already opened source, read in chunks of `chunkSize` bytes. Tests and fuzz
// targets pass small chunks so that small inputs cross chunk boundaries.
RunResult ReadFinishResultFrom(ByteSource& source,
                               std::size_t chunkSize = recording::RecordingStream::kBufferSize);

// "0" and the decimal text when value < 10 (signed: -5 gives "0-5"), else the decimal text.
std::string TwoDigits(std::int32_t value);

}  // namespace zelvan
