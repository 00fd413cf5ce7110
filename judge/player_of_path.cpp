#include "judge/player_of_path.h"

#include <algorithm>
#include <cstddef>

namespace zelvan {
namespace {

// The standard library compiles an expression by recursing once for every item of a sequence
// and once for every level of groups, so that a long enough pattern, or one nested deep enough,
// exhausts the stack before any limit of its own is reached. No pattern for a path needs more.
constexpr std::size_t kLongestPattern = 4096;
constexpr std::size_t kDeepestGroups = 64;

// How deep the groups of `text` nest: its parentheses that are neither escaped nor in a class.
std::size_t GroupDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inClass = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            ++i;
        } else if (inClass) {
            inClass = c != ']';
        } else if (c == '[') {
            inClass = true;
        } else if (c == '(') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ')' && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// The separators that a walk joins names with, and that a user may have typed in the root.
#ifdef _WIN32
constexpr std::string_view kSeparators = "\\/";
#else
constexpr std::string_view kSeparators = "/";
#endif

}  // namespace

std::optional<PlayerPattern> PlayerPattern::parse(const std::string& text, std::string& error) {
    if (text.size() > kLongestPattern) {
        error = "--player-from takes a pattern of at most " + std::to_string(kLongestPattern) +
                " bytes; this one has " + std::to_string(text.size());
        return std::nullopt;
    }
    if (const std::size_t depth = GroupDepth(text); depth > kDeepestGroups) {
        error = "--player-from \"" + text + "\" nests its groups " + std::to_string(depth) +
                " deep; at most " + std::to_string(kDeepestGroups) + " can be used";
        return std::nullopt;
    }
    auto flags = std::regex::ECMAScript;
#ifdef __GLIBCXX__
    // The standard library's default matcher recurses once per character matched, and a long
    // enough path exhausts the stack; this one does not, at the price of back-references.
    flags |= std::regex_constants::__polynomial;
#endif
    try {
        std::regex expression(text, flags);
        if (expression.mark_count() < 1) {
            error = "--player-from \"" + text + "\" has no group: put the player in parentheses";
            return std::nullopt;
        }
        return PlayerPattern(std::move(expression));
    } catch (const std::regex_error& failure) {
        error = "--player-from \"" + text + "\" is not a regular expression that can be used (" +
                failure.what() + ")";
        return std::nullopt;
    }
}

std::optional<std::string_view> PlayerPattern::playerIn(std::string_view subject) const {
    std::cmatch match;
    if (!std::regex_search(subject.data(), subject.data() + subject.size(), match, expression_) ||
        !match[1].matched || match[1].length() == 0) {
        return std::nullopt;
    }
    return subject.substr(static_cast<std::size_t>(match.position(1)),
                          static_cast<std::size_t>(match.length(1)));
}

std::optional<std::string_view> PlayerOf(std::string_view path,
                                         std::optional<std::string_view> root,
                                         const PlayerPattern* pattern) {
    std::optional<std::string_view> below;
    if (root && path.size() > root->size() && path.starts_with(*root)) {
        below = path.substr(root->size());
        if (kSeparators.find(below->front()) != std::string_view::npos) {
            below->remove_prefix(1);
        }
    }
    if (pattern != nullptr) {
        return pattern->playerIn(below.value_or(path));
    }
    if (!below) {
        return std::nullopt;
    }
    const std::size_t end = below->find_first_of(kSeparators);
    if (end == std::string_view::npos || end == 0) {
        return std::nullopt;
    }
    return below->substr(0, end);
}

}  // namespace zelvan
