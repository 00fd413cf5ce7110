#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "analysis/recording_analysis.h"
#include "judge/collect_recordings.h"
#include "platform/byte_source.h"
#include "platform/code_page.h"
#include "platform/read_only_file.h"
#include "platform/sha256.h"

namespace zelvan {

// What judging one recording gives; its record is made from this in the batch's order.
struct JudgedRecording {
    RecordingAnalysis analysis;
    // When asked for: the SHA-256 of the very bytes the analysis read. None, although asked
    // for, for a file whose holes are too large to hash (see SourceDigest).
    std::optional<Sha256Digest> sha256;
};

// Memory for reading a recording whole, kept by each worker from one recording to the next.
class RecordingBuffer {
  public:
    std::span<std::byte> take(std::size_t size);

  private:
    std::unique_ptr<std::byte[]> bytes_;
    std::size_t capacity_ = 0;
};

// What each worker keeps from one recording to the next: the buffer a small recording is read
// into and, when the batch wants fingerprints, the digest's state.
struct RecordingWorkspace {
    RecordingBuffer buffer;
    std::optional<SourceDigest> digest;
};

// The step of the batch for each recording that could be opened: judges what `source` holds,
// the file opened once for `input`, every reading from its first byte; then, when `digest` is
// given, hashes the same source from its first byte. Runs on any thread.
JudgedRecording JudgeRecording(RewindableSource& source, const JudgeInput& input,
                               const CodePage& codePage, SourceDigest* digest);

// Judges the opened `file` of `input`. One that fits in one read of the readers is read once,
// into the workspace's buffer, and every reading (and the fingerprint) starts over in memory:
// one system call for all of them. A larger one is read where it lies, as the readers read any
// file.
JudgedRecording JudgeOpenedFile(ReadOnlyFile& file, const JudgeInput& input,
                                const CodePage& codePage, RecordingWorkspace& workspace);

}  // namespace zelvan
