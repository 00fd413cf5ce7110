#pragma once

#include <string>
#include <string_view>

#include "platform/byte_source.h"
#include "platform/code_page.h"
#include "recording/file_reading.h"

namespace zelvan {

// The level file name of the recording at `path`, opened by the name as spelt: the bytes of the
// name field up to the first zero, widened by `codePage` and trimmed of code units up to 0x20 at
// both ends. Empty when the file cannot be opened.
std::u16string ReadLevelName(std::u16string_view path, const CodePage& codePage);

// The same, and whether the file could be opened.
FileReading<std::u16string> TryReadLevelName(std::u16string_view path, const CodePage& codePage);

// The same from an already opened source.
std::u16string ReadLevelNameFrom(ByteSource& source, const CodePage& codePage);

}  // namespace zelvan
