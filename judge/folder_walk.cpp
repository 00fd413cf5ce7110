#include "judge/folder_walk.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>

#include "analysis/analysis_texts.h"

namespace zelvan {
namespace {

constexpr NativePath::value_type kSeparator = std::filesystem::path::preferred_separator;

// One entry of a folder, examined as far as the walk needs it.
struct Entry {
    enum class Kind { recording, folder, problem };
    // The name, and for a folder the separator after it: sorted by these keys, the entries
    // come in the order of the whole paths, since a folder's paths all continue with it.
    NativePath key;
    Kind kind = Kind::recording;
    FileIdentity identity{};  // of a recording
    std::string reason;       // of a problem

    NativePathView name() const {
        return kind == Kind::folder ? NativePathView(key).substr(0, key.size() - 1)
                                    : NativePathView(key);
    }
};

struct Frame {
    std::size_t node = 0;
    NativePath path;  // as shown: the root as given, then the names below it
    std::vector<Entry> entries;
    std::size_t next = 0;
};

class Walk {
  public:
    Walk(const WalkOptions& options, FolderLister& lister, std::vector<FolderNode>& folders,
         WalkVisitor& visitor)
        : options_(options),
          lister_(lister),
          folders_(folders),
          visitor_(visitor),
          chain_(lister, folders, options.followLinks, FolderLister::budget().folders) {}

    void run(const NativePath& root) {
        FolderOpening opening = lister_.openNamed(root);
        if (opening.outcome != Outcome::done) {
            visitor_.problem(root, "cannot read folder: " + opening.reason);
            return;
        }
        if (!visitor_.enterFolder(root, opening.identity)) {
            return;
        }
        // The separator that std::filesystem would put between the root and a name: none after
        // "runs/", or after a drive's "C:" on Windows.
        const NativePath joined = (std::filesystem::path(root) / NativePath(1, 'x')).native();
        rootPrefix_ = joined.substr(0, joined.size() - 1);
        const std::size_t node = folders_.size();
        folders_.push_back({FolderNode::kNoParent, node, root, opening.identity});
        chain_.enter(node, std::move(opening.folder));
        push(node, root);
        while (!stack_.empty()) {
            step();
        }
    }

  private:
    NativePath pathBelow(const Frame& frame, NativePathView name) const {
        NativePath path = stack_.size() == 1 ? rootPrefix_ : frame.path + kSeparator;
        path += name;
        return path;
    }

    // Lists the folder just entered, whose handle the chain holds last.
    void push(std::size_t node, NativePath path) {
        Frame frame;
        frame.node = node;
        frame.path = std::move(path);
        Unreached why;
        const FolderHandle* folder = chain_.reach(node, why);
        listing_ = Listing::unconfirmed;
        const std::string error =
            folder == nullptr
                ? why.reason
                : lister_.list(*folder, folders_[node].identity, [&](const ListedEntry& entry) {
                      examine(*folder, entry, frame.entries);
                  });
        if (!error.empty()) {
            // What was listed before the error is still walked.
            visitor_.problem(frame.path, "cannot read folder: " + error);
        }
        std::sort(frame.entries.begin(), frame.entries.end(),
                  [](const Entry& a, const Entry& b) { return InByteOrder(a.key, b.key); });
        // Without subfolders, nothing more is opened in it.
        if (std::none_of(frame.entries.begin(), frame.entries.end(),
                         [](const Entry& entry) { return entry.kind == Entry::Kind::folder; })) {
            chain_.release(node);
        }
        stack_.push_back(std::move(frame));
    }

    void step() {
        Frame& frame = stack_.back();
        if (frame.next == frame.entries.size()) {
            stack_.pop_back();
            return;
        }
        const Entry& entry = frame.entries[frame.next++];
        NativePath path = pathBelow(frame, entry.name());
        switch (entry.kind) {
            case Entry::Kind::recording:
                visitor_.recording(std::move(path), entry.key.size(), entry.identity, frame.node);
                return;
            case Entry::Kind::problem:
                visitor_.problem(std::move(path), entry.reason);
                return;
            case Entry::Kind::folder:
                break;
        }
        const std::size_t parent = frame.node;
        Unreached why;
        const FolderHandle* folder = chain_.reach(parent, why);
        if (folder == nullptr) {
            visitor_.problem(std::move(path), "cannot read folder: " + why.reason);
            return;
        }
        // The folder keeps its handle even after its last subfolder: the folders above it are
        // reached again from it, one step up (see FolderChain).
        FolderOpening opening = lister_.openFolder(*folder, entry.name(), options_.followLinks);
        switch (opening.outcome) {
            case Outcome::done:
                break;
            case Outcome::gone:
            case Outcome::link:
                // Gone since it was listed, or (without following) turned into a link: nothing
                // of the tree is left out.
                return;
            default:
                visitor_.problem(std::move(path), "cannot read folder: " + opening.reason);
                return;
        }
        if (!visitor_.enterFolder(path, opening.identity)) {
            return;
        }
        const std::size_t node = folders_.size();
        folders_.push_back(
            {parent, folders_[parent].root, NativePath(entry.name()), opening.identity});
        chain_.enter(node, std::move(opening.folder));
        push(node, std::move(path));
    }

    // Adds what an entry is to `entries`, when it is a folder, a recording or a problem.
    void examine(const FolderHandle& folder, const ListedEntry& listed,
                 std::vector<Entry>& entries) {
        switch (listed.kind) {
            case EntryKind::folder:
                entries.push_back(
                    {NativePath(listed.name) + kSeparator, Entry::Kind::folder, {}, {}});
                return;
            case EntryKind::file:
                if (!HasRecordingMark(listed.name)) {
                    return;
                }
                if (listed.identity && listing_ == Listing::confirmed) {
                    entries.push_back(
                        {NativePath(listed.name), Entry::Kind::recording, *listed.identity, {}});
                    return;
                }
                lookAtRecording(folder, listed, entries);
                return;
            case EntryKind::link:
                if (options_.followLinks) {
                    add(listed.name, lister_.look(folder, listed.name, true), entries);
                }
                return;
            case EntryKind::unknown: {
                // The file system does not say: the entry itself has to be looked at.
                const EntryLook look = lister_.look(folder, listed.name, false);
                if (look.outcome == Outcome::done && look.kind == EntryKind::link) {
                    if (options_.followLinks) {
                        add(listed.name, lister_.look(folder, listed.name, true), entries);
                    }
                    return;
                }
                add(listed.name, look, entries);
                return;
            }
            case EntryKind::other:
                return;  // a device, FIFO or socket
        }
    }

    // Until a look at one of its recordings has shown that the folder can be entered, not only
    // listed, and that its listing names each file by the identity it has, every recording is
    // looked at.
    void lookAtRecording(const FolderHandle& folder, const ListedEntry& listed,
                         std::vector<Entry>& entries) {
        const EntryLook look = lister_.look(folder, listed.name, false);
        if (listing_ == Listing::unconfirmed && listed.identity && look.outcome == Outcome::done) {
            listing_ = look.identity == *listed.identity ? Listing::confirmed : Listing::refuted;
        }
        add(listed.name, look, entries);
    }

    static void add(NativePathView name, const EntryLook& look, std::vector<Entry>& entries) {
        switch (look.outcome) {
            case Outcome::done:
                break;
            case Outcome::gone:
                return;  // gone since it was listed, or a link to nothing: no recording is left out
            default:
                entries.push_back(
                    {NativePath(name), Entry::Kind::problem, {}, "cannot examine: " + look.reason});
                return;
        }
        if (look.kind == EntryKind::folder) {
            entries.push_back({NativePath(name) + kSeparator, Entry::Kind::folder, {}, {}});
        } else if (look.kind == EntryKind::file && HasRecordingMark(name)) {
            entries.push_back({NativePath(name), Entry::Kind::recording, look.identity, {}});
        }
    }

    const WalkOptions& options_;
    FolderLister& lister_;
    std::vector<FolderNode>& folders_;
    WalkVisitor& visitor_;
    FolderChain chain_;
    std::vector<Frame> stack_;
    NativePath rootPrefix_;
    // Whether the listing of the folder being listed names its files by their identities.
    enum class Listing { unconfirmed, confirmed, refuted };
    Listing listing_ = Listing::unconfirmed;
};

}  // namespace

bool HasRecordingMark(NativePathView name) {
    const auto holds = [&](std::string_view mark) {
        return std::search(name.begin(), name.end(), mark.begin(), mark.end(),
                           [](NativePath::value_type unit, char c) {
                               return unit == static_cast<NativePath::value_type>(c);
                           }) != name.end();
    };
    return holds(texts::kRecMark) || holds(texts::kRecMarkUpper);
}

void WalkFolder(const NativePath& root, const WalkOptions& options, FolderLister& lister,
                std::vector<FolderNode>& folders, WalkVisitor& visitor) {
    Walk(options, lister, folders, visitor).run(root);
}

}  // namespace zelvan
