#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "judge/folder_lister.h"
#include "platform/file_identity.h"
#include "platform/native_path.h"

namespace zelvan {

// A folder that a walk entered: one that the user named (a root), or one found in its parent.
struct FolderNode {
    static constexpr std::size_t kNoParent = SIZE_MAX;

    std::size_t parent = kNoParent;
    // The named folder that it lies below: itself for a root.
    std::size_t root = 0;
    // Its name in the parent; for a root, the path as the user named it.
    NativePath name;
    // Which folder it was when the walk entered it.
    FileIdentity identity;
};

// Why a folder or recording could not be reached as the one that was listed.
struct Unreached {
    Outcome outcome = Outcome::failed;
    std::string reason;  // the system's, or kChangedWhileRunning
};

// What a message says when a listed folder or file is no longer the one that was listed.
inline constexpr const char* kChangedWhileRunning = "changed while the batch ran";

// The handles of the folders on the way from a root down to the folder reached last, so that
// the next folder beside or below it is reached by one opening, not by a look-up from the root.
// Every folder it opens is checked to be the one the walk entered: a folder moved away and
// replaced, by another one or by a link, is not taken for it. No depth can use up the handles a
// process may hold: beyond `keep` handles, the one nearest the root is given back, and opened
// again when it is needed, by name from the one above or as the parent of one below, whichever
// is nearer.
class FolderChain {
  public:
    FolderChain(FolderLister& lister, const std::vector<FolderNode>& folders, bool followLinks,
                std::size_t keep);
    FolderChain(const FolderChain&) = delete;
    FolderChain& operator=(const FolderChain&) = delete;

    // The handle of the folder `node`, or nullptr and why not in `why`.
    const FolderHandle* reach(std::size_t node, Unreached& why);
    // For a walk: the folder `node` opened as `folder`, a root, or a child of the one reached
    // last.
    void enter(std::size_t node, FolderHandle folder);
    // Gives back the handle of `node` if it is held: nothing more is opened in it.
    void release(std::size_t node);

  private:
    struct Held {
        std::size_t node;
        FolderHandle folder;  // not valid once given back
    };

    // Drops every folder from `size` on.
    void truncate(std::size_t size);
    // Opens the folder at `index` from a folder held below it, when that is nearer.
    void climbTo(std::size_t index);
    void keepWithinBudget();
    // Opens the folder at `index` of the chain, from the one above or by its root's name.
    bool open(std::size_t index, Unreached& why);

    FolderLister& lister_;
    const std::vector<FolderNode>& folders_;
    bool followLinks_;
    std::size_t keep_;
    std::vector<Held> chain_;
    std::size_t held_ = 0;
    std::vector<std::size_t> way_;
};

}  // namespace zelvan
