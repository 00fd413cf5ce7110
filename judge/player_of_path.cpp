#include "judge/player_of_path.h"

namespace zelvan {
namespace {

// The separators that a walk joins names with, and that a user may have typed in the root.
#ifdef _WIN32
constexpr std::string_view kSeparators = "\\/";
#else
constexpr std::string_view kSeparators = "/";
#endif

}  // namespace

std::optional<PlayerPattern> PlayerPattern::parse(const std::string& text, std::string& error) {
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
