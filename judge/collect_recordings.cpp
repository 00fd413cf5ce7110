#include "judge/collect_recordings.h"

#include <algorithm>
#include <cstddef>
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

PathProblem NotRepresentable(NativePath path) {
    return {std::move(path), "the name is not valid in the code page (UTF-8); not judged"};
}

void WalkFolder(const fs::path& root, const CodePage& codePage, const FileSystemView& files,
                CollectedPaths& collected) {
    const std::size_t start = collected.inputs.size();
    // An explicit stack: the depth of a tree is not ours to bound.
    std::vector<fs::path> pending{root};
    while (!pending.empty()) {
        const fs::path folder = std::move(pending.back());
        pending.pop_back();
        FolderListing listing = files.list(folder);
        if (!listing.ok) {
            // Entries listed before the error are still walked.
            collected.problems.push_back({folder.native(), "cannot read folder: " + listing.error});
        }
        for (FolderEntry& entry : listing.entries) {
            if (entry.isFolder) {
                pending.push_back(folder / entry.name);
                continue;
            }
            if (!HasRecordingMark(PathBytes(entry.name.native()))) {
                continue;
            }
            NativePath path = (folder / entry.name).native();
            const std::optional<std::u16string> text = PathText(path, codePage);
            if (!text) {
                collected.problems.push_back(NotRepresentable(std::move(path)));
                continue;
            }
            // Anything but a regular file (a FIFO, a link to nothing) is not a recording.
            if (FileExists(*text)) {
                collected.inputs.push_back({std::move(path)});
            }
        }
    }
    std::sort(collected.inputs.begin() + static_cast<std::ptrdiff_t>(start), collected.inputs.end(),
              [](const JudgeInput& a, const JudgeInput& b) { return a.path < b.path; });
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

std::string PathBytes(const NativePath& path) {
#ifdef _WIN32
    return fs::path(path).string();
#else
    return path;
#endif
}

std::optional<std::u16string> PathText(const NativePath& path, const CodePage& codePage) {
    const std::string bytes = PathBytes(path);
    std::u16string text = codePage.widen(bytes);
    if (codePage.narrow(text) != bytes) {
        return std::nullopt;
    }
    return text;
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
        if (!PathText(argument.native(), codePage)) {
            collected.problems.push_back(NotRepresentable(argument.native()));
            continue;
        }
        if (status.kind == PathKind::missing) {
            collected.problems.push_back({argument.native(), "no such file or folder"});
        } else if (status.kind == PathKind::unknown) {
            collected.problems.push_back({argument.native(), "cannot examine: " + status.error});
        }
        collected.inputs.push_back({argument.native()});
    }
    return collected;
}

}  // namespace zelvan
