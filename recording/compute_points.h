#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/byte_source.h"
#include "platform/code_page.h"

namespace zelvan {

// The points score of the recording at `path` (UTF-16), opened by the path's 8-bit form, as
// decimal text "0" to "150"; "0" when the file cannot be opened.
std::u16string ComputePoints(std::u16string_view path, const CodePage& codePage);

// The score, 0 to 150, of the bytes of an already opened source.
std::uint32_t ScoreRecording(ByteSource& source);

}  // namespace zelvan
