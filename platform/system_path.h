#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvan {

// A path as the system's file functions take it: UTF-16 on Windows, UTF-8 bytes elsewhere.
#ifdef _WIN32
using SystemPath = std::wstring;
#else
using SystemPath = std::string;
#endif

// The path text as the user spelt it, in the system's form. Nothing is replaced or approximated,
// unlike a conversion to a code page, so the existence test and every reader name the same
// file. On Windows this is the extended form that keeps the last name as spelt (see SpeltPath):
// "b.rec." is that file, not "b.rec", and "nul.rec" a file, not a device. Nothing when the text
// holds a zero character, which would cut the name short, or a lone surrogate, which is no
// character at all: such a text names no file; on Windows nothing either when the full path
// cannot be made.
std::optional<SystemPath> ToSystemPath(std::u16string_view path);

}  // namespace zelvan
