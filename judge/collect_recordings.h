#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace zelvan {

// One entry of a folder. `isFolder` is true for a real folder only: a link to a folder is not
// walked into, so links can never lead the walk round in a loop or visit a tree twice.
struct FolderEntry {
    std::filesystem::path name;
    bool isFolder = false;
};

struct FolderListing {
    bool ok = false;
    std::vector<FolderEntry> entries;  // when !ok, those listed before the error
    std::string error;                 // why the folder could not be read, when !ok
};

// What a path named on the command line turned out to be (links followed).
enum class PathKind { folder, other, missing, unknown };

struct PathStatus {
    PathKind kind = PathKind::unknown;
    std::string error;  // why it could not be examined, for `unknown`
};

// Lists the folder through the file system, in no particular order.
FolderListing ListFolder(const std::filesystem::path& folder);
PathStatus ExaminePath(const std::filesystem::path& path);

// The file system as the collection sees it; tests put failures in that permissions cannot
// arrange for root.
struct FileSystemView {
    std::function<PathStatus(const std::filesystem::path&)> examine = ExaminePath;
    std::function<FolderListing(const std::filesystem::path&)> list = ListFolder;
};

// A path as the system spells it (bytes on POSIX, UTF-16 on Windows). Kept instead of a
// std::filesystem::path, which also holds each of its parts: in a batch of many recordings
// those parts would cost more than the paths themselves.
using NativePath = std::filesystem::path::string_type;

// The path as the output shows it. On POSIX systems, the path's own bytes; on Windows, its
// UTF-8, a lone surrogate written as the three bytes its code point would take (see
// lossless_utf8.h), which the output then escapes.
std::string PathBytes(const NativePath& path);

// The inverse of PathBytes: a path given as 8-bit text (an argument) as the system spells it.
NativePath PathFromBytes(std::string_view bytes);

// The UTF-16 path text that the analysis takes, or nothing when the path cannot reach it
// unchanged. On POSIX systems the bytes go through `codePage` there and back, so on UTF-8 a
// name that is not valid UTF-8 has no text. On Windows the path is UTF-16 already, and
// `codePage` is not used: only a name with a lone surrogate has no text, since the existence
// test would refuse a file that is there.
std::optional<std::u16string> PathText(const NativePath& path, const CodePage& codePage);

// A recording to analyse, by the path as the file system spells it.
struct JudgeInput {
    NativePath path;
};

// A path that is reported on stderr: a named path that does not exist or cannot be examined
// (still judged), an unreadable folder, or a name that the code page cannot carry to the
// analysis unchanged (not judged).
struct PathProblem {
    NativePath path;
    std::string message;
};

struct CollectedPaths {
    std::vector<JudgeInput> inputs;
    std::vector<PathProblem> problems;
};

// Turns command-line arguments into recordings, in argument order. A folder stands for every
// regular file below it whose own name holds ".rec" or ".REC" (a mark in a folder's name does
// not count), joined to the folder by the system's separator and sorted by the bytes of
// PathBytes; an unreadable folder below it is a problem and the walk goes on. Any other
// argument is judged exactly as given, so that the output has one record for each; when it does
// not exist or cannot be examined, that is a problem as well. A path without a PathText would
// reach the analysis as a different name, or be refused although it is there, so it is a
// problem and not judged: a recording found is judged or reported, never dropped.
CollectedPaths CollectRecordings(const std::vector<std::filesystem::path>& arguments,
                                 const CodePage& codePage, const FileSystemView& files = {});

}  // namespace zelvan
