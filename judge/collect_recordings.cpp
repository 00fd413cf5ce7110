/*
 * Gathers inputs, walked folders and messages in one Collector that lives for the whole run. Each
 * named path goes to `named`, which either adds it as an input or starts WalkFolder, and the walk
 * reports back through the same object's `recording`, `problem` and `enterFolder`. Because the
 * maps of files and folders already met span all the named paths, a repeat is caught across
 * arguments as well as inside one walk. `take` moves the result out and so comes last.
 */
#include "judge/collect_recordings.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/native_path.h"

namespace zelvan {
namespace {

PathMessage NotRepresentable(NativePath path) {
#ifdef _WIN32
    return {std::move(path), "the name is not valid UTF-16 (a lone surrogate); not judged"};
#else
    return {std::move(path), "the name is not valid in the code page (UTF-8); not judged"};
#endif
}

// Gathers what the walks and the named paths give, judging each file and walking each folder
// only where it is first met.
class Collector final : public WalkVisitor {
  public:
    explicit Collector(const CodePage& codePage) : codePage_(codePage) {}

    void named(const NativePath& path, const WalkOptions& options) {
        // Every named path takes a number, also a folder or a path then left out, so argument_ is
        // its position in the list: 2 for the third.
        argument_ = named_++;
        const PathStatus status = ExaminePath(path);
        if (status.kind == PathKind::folder) {
            WalkFolder(path, options, lister_, collected_.folders, *this);
            return;
        }
        // Asked before the messages below, so an unrepresentable path gets this one message and no
        // input. A folder has already returned above: below it, `recording` checks each file's
        // whole path instead.
        if (!PathText(path, codePage_)) {
            collected_.messages.push_back(NotRepresentable(path));
            return;
        }
        // Neither case returns: the path gets its message and still becomes an input, carrying its
        // kind.
        if (status.kind == PathKind::missing) {
            collected_.messages.push_back({path, "no such file or folder"});
        } else if (status.kind == PathKind::unknown) {
            collected_.messages.push_back({path, "cannot examine: " + status.error});
        }
        // Without an identity there is nothing to compare, so such a path is added each time it is
        // named.
        if (status.identity && isRepeat(path, *status.identity)) {
            return;
        }
        collected_.inputs.push_back({path, status.identity.value_or(FileIdentity{}),
                                     JudgeInput::kNamed, argument_, 0, status.kind});
    }

    void recording(NativePath path, std::size_t nameLength, FileIdentity identity,
                   std::size_t folder) override {
        // Must come before isRepeat, which notes the file as an input; a file noted and then left
        // out would leave its entry pointing at the wrong input.
        if (!PathText(path, codePage_)) {
            collected_.messages.push_back(NotRepresentable(std::move(path)));
            return;
        }
        if (isRepeat(path, identity)) {
            return;
        }
        collected_.inputs.push_back({std::move(path), identity, static_cast<std::uint32_t>(folder),
                                     argument_, static_cast<std::uint16_t>(nameLength),
                                     PathKind::file});
    }

    void problem(NativePath path, std::string reason) override {
        collected_.messages.push_back({std::move(path), std::move(reason)});
    }

    bool enterFolder(const NativePath& path, FileIdentity identity) override {
        // try_emplace keeps the path of the first meeting, which the note then quotes; the result
        // tells the walk whether the folder is new.
        const auto [first, inserted] = folders_.try_emplace(identity, path);
        if (!inserted) {
            collected_.messages.push_back(
                {path, "the same folder as " + PathBytes(first->second) + ", not walked again",
                 false});
        }
        return inserted;
    }

    CollectedPaths take() { return std::move(collected_); }

  private:
    bool isRepeat(const NativePath& path, FileIdentity identity) {
        // Records the index that the caller's next push will fill: with two inputs held, a new
        // file gets 2. After a false answer the caller must therefore push that file before
        // anything else is added.
        const auto [first, inserted] = files_.try_emplace(identity, collected_.inputs.size());
        if (!inserted) {
            collected_.messages.push_back({path,
                                           "the same file as " +
                                               PathBytes(collected_.inputs[first->second].path) +
                                               ", not judged again",
                                           false});
        }
        return !inserted;
    }

    const CodePage& codePage_;
    FolderLister lister_;
    CollectedPaths collected_;
    // The named path being collected, and how many were named before it.
    std::uint32_t argument_ = 0;
    std::uint32_t named_ = 0;
    // Where each file and folder was first met: the input's index, the folder's path.
    std::unordered_map<FileIdentity, std::size_t, FileIdentityHash> files_;
    std::unordered_map<FileIdentity, NativePath, FileIdentityHash> folders_;
};

}  // namespace

// Notes about repeats carry `problem` as false and do not count: two missing paths and one
// repeated file give 2.
std::size_t CollectedPaths::problemCount() const {
    return static_cast<std::size_t>(std::count_if(messages.begin(), messages.end(),
                                                  [](const PathMessage& m) { return m.problem; }));
}

CollectedPaths CollectRecordings(const std::vector<NativePath>& paths, const CodePage& codePage,
                                 const WalkOptions& options) {
    Collector collector(codePage);
    // The order decides which meeting wins: a file named before its folder stays an input with
    // kNamed, while one named after it is dropped in favour of the one found in the walk.
    for (const NativePath& path : paths) {
        collector.named(path, options);
    }
    return collector.take();
}

}  // namespace zelvan
