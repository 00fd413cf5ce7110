#pragma once

#include <optional>
#include <span>
#include <string>

namespace zelvan {

// The recording to open at start-up, from the arguments that follow the program's name: a file
// manager opening one file passes exactly one, its path, taken as it stands. With none, or with
// two or more (which no file manager sends for this program, and of which no one would be the
// right one to pick), start-up is as without arguments; so is a lone empty argument, which names
// no file. No argument is an option: the toolkit's own options are not read either, so an
// argument that looks like one is a path like any other.
std::optional<std::u16string> PathFromCommandLine(std::span<const std::u16string> arguments);

}  // namespace zelvan
