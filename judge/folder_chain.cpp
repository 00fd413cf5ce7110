#include "judge/folder_chain.h"

#include <algorithm>
#include <utility>

namespace zelvan {

FolderChain::FolderChain(FolderLister& lister, const std::vector<FolderNode>& folders,
                         bool followLinks, std::size_t keep)
    : lister_(lister),
      folders_(folders),
      followLinks_(followLinks),
      keep_(std::max<std::size_t>(keep, 1)) {}

const FolderHandle* FolderChain::reach(std::size_t node, Unreached& why) {
    if (!chain_.empty() && chain_.back().node == node && chain_.back().folder.valid()) {
        return &chain_.back().folder;
    }
    way_.clear();
    for (std::size_t at = node; at != FolderNode::kNoParent; at = folders_[at].parent) {
        way_.push_back(at);
    }
    std::reverse(way_.begin(), way_.end());
    std::size_t shared = 0;
    while (shared < chain_.size() && shared < way_.size() && chain_[shared].node == way_[shared]) {
        ++shared;
    }
    if (shared > 0) {
        climbTo(shared - 1);
    }
    truncate(shared);
    for (std::size_t k = shared; k < way_.size(); ++k) {
        chain_.push_back({way_[k], FolderHandle()});
    }
    std::size_t from = chain_.size();
    while (from > 0 && !chain_[from - 1].folder.valid()) {
        --from;
    }
    for (std::size_t k = from; k < chain_.size(); ++k) {
        if (!open(k, why)) {
            truncate(k);
            return nullptr;
        }
    }
    return &chain_.back().folder;
}

bool FolderChain::open(std::size_t index, Unreached& why) {
    const FolderNode& node = folders_[chain_[index].node];
    // A root is named by the user, so links to it are followed as the walk followed them.
    FolderOpening opening =
        index == 0 ? lister_.openNamed(node.name)
                   : lister_.openFolder(chain_[index - 1].folder, node.name, followLinks_);
    if (opening.outcome != Outcome::done) {
        why.outcome = opening.outcome;
        why.reason = opening.outcome == Outcome::gone || opening.outcome == Outcome::failed
                         ? std::move(opening.reason)
                         : kChangedWhileRunning;
        return false;
    }
    if (!(opening.identity == node.identity)) {
        why = {Outcome::otherKind, kChangedWhileRunning};
        return false;
    }
    chain_[index].folder = std::move(opening.folder);
    ++held_;
    keepWithinBudget();
    return true;
}

// Back up a deep tree, the folder above is one step from the one just left, and far from any
// held above it. Each step is checked like any opening; one that fails leaves the way from
// above to say why.
void FolderChain::climbTo(std::size_t index) {
    if (chain_[index].folder.valid()) {
        return;
    }
    std::size_t below = index + 1;
    while (below < chain_.size() && !chain_[below].folder.valid()) {
        ++below;
    }
    if (below == chain_.size()) {
        return;
    }
    std::size_t heldAbove = index;
    while (heldAbove > 0 && !chain_[heldAbove - 1].folder.valid()) {
        --heldAbove;
    }
    // From above: the openings from the folder held there, or from the root's name.
    const std::size_t fromAbove = heldAbove == 0 ? index + 1 : index - (heldAbove - 1);
    if (below - index >= fromAbove) {
        return;
    }
    for (std::size_t k = below; k > index; --k) {
        FolderOpening parent = lister_.openParent(chain_[k].folder);
        if (parent.outcome != Outcome::done ||
            !(parent.identity == folders_[chain_[k - 1].node].identity)) {
            return;
        }
        chain_[k - 1].folder = std::move(parent.folder);
        // Below the folder to reach, nothing is held on to.
        chain_[k].folder.reset();
    }
}

void FolderChain::enter(std::size_t node, FolderHandle folder) {
    if (folders_[node].parent == FolderNode::kNoParent) {
        truncate(0);
    }
    chain_.push_back({node, std::move(folder)});
    ++held_;
    keepWithinBudget();
}

void FolderChain::release(std::size_t node) {
    for (std::size_t k = chain_.size(); k > 0; --k) {
        if (chain_[k - 1].node == node) {
            if (chain_[k - 1].folder.valid()) {
                chain_[k - 1].folder.reset();
                --held_;
            }
            return;
        }
    }
}

void FolderChain::truncate(std::size_t size) {
    while (chain_.size() > size) {
        if (chain_.back().folder.valid()) {
            --held_;
        }
        chain_.pop_back();
    }
}

// The deepest folders are the ones the next openings start from.
void FolderChain::keepWithinBudget() {
    for (std::size_t k = 0; held_ > keep_ && k + 1 < chain_.size(); ++k) {
        if (chain_[k].folder.valid()) {
            chain_[k].folder.reset();
            --held_;
        }
    }
}

}  // namespace zelvan
