// Telling players from paths of any bytes: the input is a root, a NUL and a path (the whole of
// it a path named by itself when there is no NUL). Whatever the bytes, a player is a part of the
// path that is not empty: by folder, one that holds no separator and lies below the root; by a
// pattern, the text that its group took.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "judge/player_of_path.h"

namespace {

const zelvan::PlayerPattern& Pattern() {
    static const zelvan::PlayerPattern pattern = [] {
        std::string error;
        return *zelvan::PlayerPattern::parse("^([^_/\\\\]+)_|(?:^|/)by-([a-z]+)", error);
    }();
    return pattern;
}

bool Within(std::string_view part, std::string_view whole) {
    return !part.empty() && part.data() >= whole.data() &&
           part.data() + part.size() <= whole.data() + whole.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    std::optional<std::string_view> root;
    std::string_view path = input;
    if (nul != std::string_view::npos) {
        root = input.substr(0, nul);
        path = input.substr(nul + 1);
    }
    const std::optional<std::string_view> byFolder = zelvan::PlayerOf(path, root, nullptr);
    if (byFolder) {
        const bool below = root && path.size() > root->size() && path.starts_with(*root) &&
                           byFolder->data() >= path.data() + root->size();
        if (!Within(*byFolder, path) || !below ||
            byFolder->find_first_of("/") != std::string_view::npos) {
            std::abort();
        }
    }
    const std::optional<std::string_view> byPattern = zelvan::PlayerOf(path, root, &Pattern());
    if (byPattern && !Within(*byPattern, path)) {
        std::abort();
    }
    return 0;
}
