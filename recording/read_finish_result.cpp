#include "recording/read_finish_result.h"

#include <algorithm>
#include <limits>

#include "recording/event_scan.h"
#include "recording/extended_arithmetic.h"
#include "recording/recording_layout.h"
#include "recording/recording_stream.h"

namespace zelvan {

namespace {

// The count as the signed 32-bit value of the rules. It can pass 2^31 - 1 only by repeating a
// held event of type 0 past the end of the file (or by a file of 32 GiB of events); it then
// saturates, so that a count stays positive whenever an event of type 0 was seen, rather than
// wrapping to a negative count that would claim none was. Either way no such count is a
// result: any count above 50 reads as the empty result.
std::int32_t CountAsInt32(std::int64_t count) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
}

RunResult ResultFromFinishTime(double finishTime) {
    const std::int32_t total = extended::HundredthsFromTime(finishTime);
    // Truncating division: a wrapped, negative total gives parts with minus signs.
    const std::int32_t minutes = total / 6000;
    const std::int32_t seconds = (total / 100) % 60;
    const std::int32_t hundredths = total % 100;
    return RunResult::fromText(TwoDigits(minutes) + ":" + TwoDigits(seconds) + ":" +
                               TwoDigits(hundredths));
}

}  // namespace

RunResult ReadFinishResult(std::u16string_view path) {
    return TryReadFinishResult(path).value;
}

FileReading<RunResult> TryReadFinishResult(std::u16string_view path) {
    return OpenAndRead(path, [](ByteSource& file) { return ReadFinishResultFrom(file); });
}

RunResult ReadFinishResultFrom(ByteSource& source, std::size_t chunkSize) {
    recording::RecordingStream stream(source, chunkSize);
    recording::RecordingHeader header;
    recording::ReadHeader(stream, header);
    // The raw first byte decides: a name of blanks is not empty here.
    if (header.levelFileName[0] == std::byte{0}) {
        return {};
    }

    // Modulo 2^32 on purpose: a huge frameCount may wrap to a short skip.
    const std::uint32_t frameAreaSize = static_cast<std::uint32_t>(
        recording::kFrameRecordSize * header.frameCount + recording::kFrameAreaTrailer);
    stream.skip(frameAreaSize);
    std::uint32_t eventCount = 0;
    stream.readU32(eventCount);

    const recording::EventScan state = recording::ScanEvents(stream, eventCount);
    // -0.0 counts as a finish at zero.
    if (state.finishTime >= 0.0) {
        return ResultFromFinishTime(state.finishTime);
    }
    const std::int32_t typeZeroCount = CountAsInt32(state.typeZeroCount);
    if (typeZeroCount > 0) {
        return RunResult::fromText(std::to_string(typeZeroCount));
    }
    return {};
}

std::string TwoDigits(std::int32_t value) {
    // Signed on purpose: a negative value gets the "0" too.
    std::string text(value < 10 ? "0" : "");
    text += std::to_string(value);
    return text;
}

}  // namespace zelvan
