#pragma once

#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace zelvan {

// A --player-from pattern: a regular expression (ECMAScript's syntax) whose first group is the
// player. Matched by an automaton whose memory does not grow with the length of the text, so
// that a path of any length is safe to match; back-references are therefore refused.
class PlayerPattern {
  public:
    // Nothing, and why in `error`, when `text` is not such an expression or has no group.
    static std::optional<PlayerPattern> parse(const std::string& text, std::string& error);

    // The first group where the expression matches somewhere in `subject`; nothing when it
    // does not match, or the group takes no text.
    std::optional<std::string_view> playerIn(std::string_view subject) const;

  private:
    explicit PlayerPattern(std::regex expression) : expression_(std::move(expression)) {}
    std::regex expression_;
};

// The player whose recording `path` is (its text as PathBytes has it), found below the folder
// `root` that was named (its text alike), or named by itself when there is no root (a file on
// the command line, or in a list). Without a pattern, the name of the first folder below the
// root: "cup/alice/run1.rec" below "cup" is alice's, and a recording named by itself or lying
// in the root itself has no player. With one, the pattern's first group, matched against the
// path below the root, or the whole path when named by itself. A view into `path`; nothing
// when no player can be told.
std::optional<std::string_view> PlayerOf(std::string_view path,
                                         std::optional<std::string_view> root,
                                         const PlayerPattern* pattern);

}  // namespace zelvan
