#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace zelvan {

// A path as the system spells it (bytes on POSIX, UTF-16 on Windows). Kept instead of a
// std::filesystem::path, which also holds each of its parts: in a batch of many recordings
// those parts would cost more than the paths themselves.
using NativePath = std::filesystem::path::string_type;
using NativePathView = std::basic_string_view<NativePath::value_type>;

// The path as the output shows it. On POSIX systems, the path's own bytes; on Windows, its
// UTF-8, a lone surrogate written as the three bytes its code point would take (see
// lossless_utf8.h), which the output then escapes.
std::string PathBytes(NativePathView path);

// The inverse of PathBytes: a path given as 8-bit text (an argument) as the system spells it.
NativePath PathFromBytes(std::string_view bytes);

// The UTF-16 path text that the analysis takes, or nothing when the path cannot reach it
// unchanged. On POSIX systems the bytes go through `codePage` there and back, so on UTF-8 a
// name that is not valid UTF-8 has no text. On Windows the path is UTF-16 already, and
// `codePage` is not used: only a name with a lone surrogate has no text, since the existence
// test would refuse a file that is there.
std::optional<std::u16string> PathText(NativePathView path, const CodePage& codePage);
// Whether the path has a PathText, without making it.
bool HasPathText(NativePathView path, const CodePage& codePage);

// The order of the paths' UTF-8 bytes, which the standings use as well.
bool InByteOrder(NativePathView a, NativePathView b);

}  // namespace zelvan
