#include "judge/collect_recordings.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "analysis/recording_analysis.h"
#include "platform/file_exists.h"
#include "platform/lossless_utf8.h"
#include "platform/unicode.h"

namespace zelvan {
namespace {

namespace fs = std::filesystem;

PathProblem NotRepresentable(NativePath path) {
#ifdef _WIN32
    return {std::move(path), "the name is not valid UTF-16 (a lone surrogate); not judged"};
#else
    return {std::move(path), "the name is not valid in the code page (UTF-8); not judged"};
#endif
}

// The order of the paths' UTF-8 bytes, which the standings use as well. On Windows that is the
// order of code points, which UTF-16 code units do not keep: a surrogate pair (U+10000 and up)
// sorts below U+E000..U+FFFF. Moving the surrogates above the rest restores it.
bool InByteOrder(const NativePath& a, const NativePath& b) {
#ifdef _WIN32
    const auto key = [](wchar_t unit) -> unsigned {
        const unsigned value = static_cast<unsigned>(unit);
        if (value >= 0xE000) {
            return value - 0x800;
        }
        return value >= 0xD800 ? value + 0x2000 : value;
    };
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [&](wchar_t left, wchar_t right) { return key(left) < key(right); });
#else
    return a < b;
#endif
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
              [](const JudgeInput& a, const JudgeInput& b) { return InByteOrder(a.path, b.path); });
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
    return LosslessUtf8(std::u16string(path.begin(), path.end()));
#else
    return path;
#endif
}

NativePath PathFromBytes(std::string_view bytes) {
#ifdef _WIN32
    const std::u16string text = FromLosslessUtf8(bytes);
    return NativePath(text.begin(), text.end());
#else
    return NativePath(bytes);
#endif
}

std::optional<std::u16string> PathText(const NativePath& path,
                                       [[maybe_unused]] const CodePage& codePage) {
#ifdef _WIN32
    std::u16string text(path.begin(), path.end());
    for (std::size_t i = 0; i < text.size();) {
        const unicode::Utf16Character c = unicode::DecodeUtf16At(text, i);
        if (c.lone) {
            return std::nullopt;
        }
        i += c.units;
    }
    return text;
#else
    std::u16string text = codePage.widen(path);
    if (codePage.narrow(text) != path) {
        return std::nullopt;
    }
    return text;
#endif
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
