#include "judge/judge_recording.h"

#include "recording/recording_stream.h"

namespace zelvan {

JudgedRecording JudgeRecording(RewindableSource& source, [[maybe_unused]] const JudgeInput& input,
                               const CodePage& codePage, SourceDigest* digest) {
    JudgedRecording judged{AnalyzeRecordingFrom(source, codePage), std::nullopt};
    if (digest != nullptr) {
        judged.sha256 = digest->of(source);
    }
    return judged;
}

std::span<std::byte> RecordingBuffer::take(std::size_t size) {
    if (size > capacity_) {
        bytes_ = std::make_unique_for_overwrite<std::byte[]>(size);
        capacity_ = size;
    }
    return {bytes_.get(), size};
}

JudgedRecording JudgeOpenedFile(ReadOnlyFile& file, const JudgeInput& input,
                                const CodePage& codePage, RecordingWorkspace& workspace) {
    SourceDigest* digest = workspace.digest ? &*workspace.digest : nullptr;
    // The readers' one read: a file this small is never read in parts by them either.
    if (file.size() > recording::RecordingStream::kBufferSize) {
        return JudgeRecording(file, input, codePage, digest);
    }
    const std::span<std::byte> bytes = workspace.buffer.take(static_cast<std::size_t>(file.size()));
    // The data ends where the file ends now, if it was cut short since it was opened.
    MemoryByteSource memory(bytes.first(file.read(bytes)));
    return JudgeRecording(memory, input, codePage, digest);
}

}  // namespace zelvan
