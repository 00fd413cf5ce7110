#include "judge/collect_recordings.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "analysis/analysis_texts.h"
#include "platform/file_exists.h"

namespace zelvan {
namespace {

bool HasRecordingMark(std::string_view path) {
    return path.find(texts::kRecMark) != std::string_view::npos ||
           path.find(texts::kRecMarkUpper) != std::string_view::npos;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') {
        return folder + name;
    }
    return folder + '/' + name;
}

// The UTF-16 path text, or nothing when converting back does not give the same bytes.
std::optional<std::u16string> ToPathText(const std::string& path, const CodePage& codePage) {
    std::u16string text = codePage.widen(path);
    if (codePage.narrow(text) != path) {
        return std::nullopt;
    }
    return text;
}

PathProblem NotRepresentable(std::string path) {
    return {std::move(path), "the name is not valid in the code page (UTF-8); not judged"};
}

void WalkFolder(const std::string& root, const CodePage& codePage, const FolderLister& lister,
                CollectedPaths& collected) {
    std::vector<JudgeInput> found;
    // An explicit stack: the depth of a tree is not ours to bound.
    std::vector<std::string> pending{root};
    while (!pending.empty()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        FolderListing listing = lister(folder);
        if (!listing.ok) {
            // Entries listed before the error are still walked.
            collected.problems.push_back({folder, "cannot read folder: " + listing.error});
        }
        for (FolderEntry& entry : listing.entries) {
            std::string path = JoinPath(folder, entry.name);
            if (entry.isFolder) {
                pending.push_back(std::move(path));
                continue;
            }
            if (!HasRecordingMark(path)) {
                continue;
            }
            std::optional<std::u16string> text = ToPathText(path, codePage);
            if (!text) {
                collected.problems.push_back(NotRepresentable(std::move(path)));
                continue;
            }
            if (FileExists(*text)) {
                found.push_back({std::move(path), std::move(*text)});
            }
        }
    }
    std::sort(found.begin(), found.end(),
              [](const JudgeInput& a, const JudgeInput& b) { return a.path < b.path; });
    std::move(found.begin(), found.end(), std::back_inserter(collected.inputs));
}

}  // namespace

FolderListing ListFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    FolderListing listing;
    std::error_code error;
    fs::directory_iterator it(fs::path(folder), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        // symlink_status: a link to a folder is an entry, not a folder to walk into.
        const bool isFolder = fs::is_directory(it->symlink_status(typeError));
        listing.entries.push_back({it->path().filename().string(), isFolder && !typeError});
    }
    listing.ok = !error;
    if (error) {
        listing.error = error.message();
    }
    return listing;
}

CollectedPaths CollectRecordings(const std::vector<std::string>& arguments,
                                 const CodePage& codePage, const FolderLister& lister) {
    CollectedPaths collected;
    for (const std::string& argument : arguments) {
        std::error_code error;
        if (std::filesystem::is_directory(std::filesystem::path(argument), error)) {
            WalkFolder(argument, codePage, lister, collected);
            continue;
        }
        std::optional<std::u16string> text = ToPathText(argument, codePage);
        if (!text) {
            collected.problems.push_back(NotRepresentable(argument));
            continue;
        }
        collected.inputs.push_back({argument, std::move(*text)});
    }
    return collected;
}

}  // namespace zelvan
