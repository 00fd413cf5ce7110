#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zelvan::testing {

// Paths that name something other than a regular file, which every reader must refuse without
// reading or waiting: a plain open of some of them blocks for ever (a FIFO that nobody writes
// to, the console), others read bytes that no file holds (a device). Each system has its own;
// those that need making are made in `folder`.
struct NonRegularFile {
    std::string what;
    std::filesystem::path path;
};
std::vector<NonRegularFile> MakeNonRegularFiles(const std::filesystem::path& folder);

}  // namespace zelvan::testing
