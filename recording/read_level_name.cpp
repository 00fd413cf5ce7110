#include "recording/read_level_name.h"

#include <algorithm>

#include "recording/recording_stream.h"

namespace zelvan {

namespace {

bool IsTrimmed(char16_t unit) {
    return unit <= u' ';
}

}  // namespace

std::u16string ReadLevelName(std::u16string_view path, const CodePage& codePage) {
    return TryReadLevelName(path, codePage).value;
}

FileReading<std::u16string> TryReadLevelName(std::u16string_view path, const CodePage& codePage) {
    return OpenAndRead(path, [&](ByteSource& file) { return ReadLevelNameFrom(file, codePage); });
}

std::u16string ReadLevelNameFrom(ByteSource& source, const CodePage& codePage) {
    // The header is all it reads.
    recording::RecordingStream stream(source, recording::kHeaderSize);
    recording::RecordingHeader header;
    recording::ReadHeader(stream, header);

    // The field has no terminator when the name fills all of it.
    const auto& field = header.levelFileName;
    const auto nameEnd = std::find(field.begin(), field.end(), std::byte{0});
    const std::string_view name8(reinterpret_cast<const char*>(field.data()),
                                 static_cast<std::size_t>(nameEnd - field.begin()));
    const std::u16string name = codePage.widen(name8);

    // Only code units up to 0x20 go: a no-break space or any other character above it stays.
    const auto first = std::find_if_not(name.begin(), name.end(), IsTrimmed);
    const auto last = std::find_if_not(name.rbegin(), std::make_reverse_iterator(first), IsTrimmed);
    return std::u16string(first, last.base());
}

}  // namespace zelvan
