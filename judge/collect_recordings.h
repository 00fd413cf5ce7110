#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/code_page.h"

namespace zelvan {

// One entry of a folder. `isFolder` is true for a real folder only: a link to a folder is not
// walked into, so links can never lead the walk round in a loop or visit a tree twice.
struct FolderEntry {
    std::string name;
    bool isFolder = false;
};

struct FolderListing {
    bool ok = false;
    std::vector<FolderEntry> entries;  // when !ok, those listed before the error
    std::string error;                 // why the folder could not be read, when !ok
};

using FolderLister = std::function<FolderListing(const std::string& folder)>;

// Lists the folder through the file system, in no particular order.
FolderListing ListFolder(const std::string& folder);

// A recording to analyse: the path as the file system spells it (for output) and the UTF-16
// path text that the analysis takes.
struct JudgeInput {
    std::string path;
    std::u16string pathText;
};

// A path that could not be judged: an unreadable folder, or a name that the code page cannot
// carry to the analysis unchanged.
struct PathProblem {
    std::string path;
    std::string message;
};

struct CollectedPaths {
    std::vector<JudgeInput> inputs;
    std::vector<PathProblem> problems;
};

// Turns command-line arguments into recordings, in argument order. A folder stands for every
// file below it whose path the analysis would accept (a regular file with ".rec" or ".REC" in
// its path), sorted by the bytes of the path; an unreadable folder below it is a problem and
// the walk goes on. Any other argument is judged as given, even when it names nothing.
// A path whose 8-bit form does not survive the round trip through `codePage` (on UTF-8, a
// name that is not valid UTF-8) would reach the analysis as a different name, so it is a
// problem and not judged.
CollectedPaths CollectRecordings(const std::vector<std::string>& arguments,
                                 const CodePage& codePage, const FolderLister& lister = ListFolder);

}  // namespace zelvan
