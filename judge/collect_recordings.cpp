#include "judge/collect_recordings.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "analysis/analysis_texts.h"
#include "platform/file_exists.h"

namespace zelvan {
namespace {

namespace fs = std::filesystem;

bool HasRecordingMark(std::string_view name) {
    return name.find(texts::kRecMark) != std::string_view::npos ||
           name.find(texts::kRecMarkUpper) != std::string_view::npos;
}

// The UTF-16 path text, or nothing when converting back does not give the same bytes.
std::optional<std::u16string> ToPathText(const fs::path& path, const CodePage& codePage) {
    const std::string bytes = PathBytes(path);
    std::u16string text = codePage.widen(bytes);
    if (codePage.narrow(text) != bytes) {
        return std::nullopt;
    }
    return text;
}

PathProblem NotRepresentable(fs::path path) {
    return {std::move(path), "the name is not valid in the code page (UTF-8); not judged"};
}

void WalkFolder(const fs::path& root, const CodePage& codePage, const FileSystemView& files,
                CollectedPaths& collected) {
    std::vector<JudgeInput> found;
    // An explicit stack: the depth of a tree is not ours to bound.
    std::vector<fs::path> pending{root};
    while (!pending.empty()) {
        const fs::path folder = std::move(pending.back());
        pending.pop_back();
        FolderListing listing = files.list(folder);
        if (!listing.ok) {
            // Entries listed before the error are still walked.
            collected.problems.push_back({folder, "cannot read folder: " + listing.error});
        }
        for (FolderEntry& entry : listing.entries) {
            fs::path path = folder / entry.name;
            if (entry.isFolder) {
                pending.push_back(std::move(path));
                continue;
            }
            if (!HasRecordingMark(PathBytes(entry.name))) {
                continue;
            }
            std::optional<std::u16string> text = ToPathText(path, codePage);
            if (!text) {
                collected.problems.push_back(NotRepresentable(std::move(path)));
                continue;
            }
            // Anything but a regular file (a FIFO, a link to nothing) is not a recording.
            if (FileExists(*text)) {
                found.push_back({std::move(path), std::move(*text)});
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const JudgeInput& a, const JudgeInput& b) {
        return a.path.native() < b.path.native();
    });
    std::move(found.begin(), found.end(), std::back_inserter(collected.inputs));
}

}  // namespace

FolderListing ListFolder(const fs::path& folder) {
    FolderListing listing;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        // symlink_status: a link to a folder is an entry, not a folder to walk into.
        const bool isFolder = fs::is_directory(it->symlink_status(typeError));
        listing.entries.push_back({it->path().filename(), isFolder && !typeError});
    }
    listing.ok = !error;
    if (error) {
        listing.error = error.message();
    }
    return listing;
}

PathStatus ExaminePath(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        return {PathKind::missing, {}};
    }
    if (error) {
        return {PathKind::unknown, error.message()};
    }
    return {fs::is_directory(status) ? PathKind::folder : PathKind::other, {}};
}

std::string PathBytes(const fs::path& path) {
    return path.string();
}

CollectedPaths CollectRecordings(const std::vector<fs::path>& arguments, const CodePage& codePage,
                                 const FileSystemView& files) {
    CollectedPaths collected;
    for (const fs::path& argument : arguments) {
        const PathStatus status = files.examine(argument);
        if (status.kind == PathKind::folder) {
            WalkFolder(argument, codePage, files, collected);
            continue;
        }
        std::optional<std::u16string> text = ToPathText(argument, codePage);
        if (!text) {
            collected.problems.push_back(NotRepresentable(argument));
            continue;
        }
        if (status.kind == PathKind::missing) {
            collected.problems.push_back({argument, "no such file or folder"});
        } else if (status.kind == PathKind::unknown) {
            collected.problems.push_back({argument, "cannot examine: " + status.error});
        }
        collected.inputs.push_back({argument, std::move(*text)});
    }
    return collected;
}

}  // namespace zelvan
