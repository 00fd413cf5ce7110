#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "judge/folder_walk.h"

namespace zelvan {

// Reads the paths of a list, appending them to `paths`: one a line (a line feed ends each; on
// Windows, whose names hold no control character, a carriage return before it goes too), or,
// with `nulSeparated`, one before each NUL byte, as `find -print0` writes them. The last path
// needs no end; empty entries name nothing and are passed over. Each path is taken as
// PathFromBytes takes an argument. `listName` "-" is standard input. Returns the system's
// reason when the list cannot be opened or read to its end; the paths read before stay.
std::optional<std::string> ReadPathList(std::string_view listName, bool nulSeparated,
                                        std::vector<NativePath>& paths);

}  // namespace zelvan
