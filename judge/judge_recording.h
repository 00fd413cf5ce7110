#pragma once

#include <cstddef>
#include <memory>

#include "analysis/recording_analysis.h"
#include "judge/collect_recordings.h"
#include "platform/byte_source.h"
#include "platform/code_page.h"
#include "platform/read_only_file.h"

namespace zelvan {

// What judging one recording gives; its record is made from this in the batch's order.
struct JudgedRecording {
    RecordingAnalysis analysis;
};

// The step of the batch for each recording that could be opened: judges what `source` holds,
// the file opened once for `input`, every reading from its first byte. Runs on any thread.
JudgedRecording JudgeRecording(RewindableSource& source, const JudgeInput& input,
                               const CodePage& codePage);

// Memory for reading a recording whole, kept by each worker from one recording to the next.
class RecordingBuffer {
  public:
    std::span<std::byte> take(std::size_t size);

  private:
    std::unique_ptr<std::byte[]> bytes_;
    std::size_t capacity_ = 0;
};

// Judges the opened `file` of `input`. One that fits in one read of the readers is read once,
// into `buffer`, and every reading starts over in memory: one system call for the three
// readings. A larger one is read where it lies, as the readers read any file.
JudgedRecording JudgeOpenedFile(ReadOnlyFile& file, const JudgeInput& input,
                                const CodePage& codePage, RecordingBuffer& buffer);

}  // namespace zelvan
