/*
 * Takes a lone non-empty argument; the size is tested first because `front()` needs an element.
 */
#include "app/presentation/command_line.h"

namespace zelvan {

std::optional<std::u16string> PathFromCommandLine(std::span<const std::u16string> arguments) {
    if (arguments.size() != 1 || arguments.front().empty()) {
        return std::nullopt;
    }
    return arguments.front();
}

}  // namespace zelvan
