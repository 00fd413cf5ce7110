// Telling a recording's player from its path: by the first folder below the folder named, or by
// a pattern's first group; nothing where neither tells one.

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "judge/player_of_path.h"

namespace zelvan {
namespace {

std::optional<PlayerPattern> Pattern(const std::string& text) {
    std::string error;
    std::optional<PlayerPattern> pattern = PlayerPattern::parse(text, error);
    EXPECT_TRUE(pattern.has_value()) << error;
    return pattern;
}

TEST(PlayerOf, TheFirstFolderBelowTheNamedOne) {
    const struct {
        const char* path;
        std::optional<std::string_view> root;
        std::optional<std::string_view> player;
    } cases[] = {
        {"cup/alice/run1.rec", "cup", "alice"},
        {"cup/alice/deep/er/run1.rec", "cup", "alice"},
        {"cup/alice/run1.rec", "cup/", "alice"},
        {"/srv/cups/may/bob/x.rec", "/srv/cups/may", "bob"},
        {"./carol/x.rec", ".", "carol"},
        {"/dave/x.rec", "/", "dave"},
        {"cup/\xC3\xA9mile/x.rec", "cup", "\xC3\xA9mile"},
        // A recording in the named folder itself, or named by itself, lies in no player's folder.
        {"cup/loose.rec", "cup", std::nullopt},
        {"cup/alice/run1.rec", std::nullopt, std::nullopt},
        {"run1.rec", std::nullopt, std::nullopt},
#ifdef _WIN32
        {"C:\\cup\\alice\\run1.rec", "C:\\cup", "alice"},
        {"C:\\cup\\alice\\run1.rec", "C:\\cup\\", "alice"},
        {"C:alice\\run1.rec", "C:", "alice"},
        {"cup/alice\\run1.rec", "cup/", "alice"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PlayerOf(c.path, c.root, nullptr), c.player);
    }
}

// The pattern reads the path below the named folder, or the whole path of one named by itself;
// its first group is the player.
TEST(PlayerOf, APatternsFirstGroup) {
    const struct {
        const char* pattern;
        const char* path;
        std::optional<std::string_view> root;
        std::optional<std::string_view> player;
    } cases[] = {
        {"^([^_/]+)_", "flat/alice_run1.rec", "flat", "alice"},
        {"^([^_/]+)_", "flat/alice_bob_run1.rec", "flat", "alice"},
        {"^([^_/]+)_", "flat/loose.rec", "flat", std::nullopt},
        // Anchored to the path below the folder, not to the folder's own name.
        {"^([^_/]+)_", "my_flat/carol_1.rec", "my_flat", "carol"},
        {"([^/]+)\\.rec$", "cup/x/dave.rec", "cup", "dave"},
        {"^cup/([^/]+)/", "cup/erin/run.rec", std::nullopt, "erin"},
        {"^cup/([^/]+)/", "elsewhere/erin/run.rec", std::nullopt, std::nullopt},
        // A group that takes nothing, or takes no part in the match, tells no player.
        {"^(x*)run", "flat/run.rec", "flat", std::nullopt},
        {"(a)|(run)", "flat/run.rec", "flat", std::nullopt},
        {"(?:by-)?([A-Z][a-z]+)", "flat/by-Frank.rec", "flat", "Frank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.path);
        const std::optional<PlayerPattern> pattern = Pattern(c.pattern);
        ASSERT_TRUE(pattern.has_value());
        EXPECT_EQ(PlayerOf(c.path, c.root, &*pattern), c.player);
    }
}

// A walk reaches paths of any length; matching one neither exhausts the stack nor fails.
TEST(PlayerOf, APathOfAnyLengthIsMatched) {
    // Far past where a matcher that recurses per character runs out of stack.
    const std::string name(1 << 17, 'a');
    const std::string path = "flat/" + name + "_1.rec";
    for (const char* text : {"^([^_/]+)_", "^(.*)_1\\.rec$", "(a+)_"}) {
        SCOPED_TRACE(text);
        const std::optional<PlayerPattern> pattern = Pattern(text);
        ASSERT_TRUE(pattern.has_value());
        const std::optional<std::string_view> player = PlayerOf(path, "flat", &*pattern);
        ASSERT_TRUE(player.has_value());
        EXPECT_EQ(player->size(), name.size());
    }
}

TEST(PlayerPattern, RefusesWhatCannotTellAPlayer) {
    const struct {
        const char* pattern;
        const char* why;
    } cases[] = {
        {"[^_]+_", "has no group"},
        {"", "has no group"},
        {"([a-z]", "is not a regular expression"},
        {"(a))", "is not a regular expression"},
        {"(a)\\1", "is not a regular expression"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::string error;
        EXPECT_FALSE(PlayerPattern::parse(c.pattern, error).has_value());
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("\"") + c.pattern + "\""), std::string::npos) << error;
    }
}

// The standard library's compiler recurses for every item of a sequence and every level of
// groups, deeper than a stack reaches, before its own limit on the automaton's size: such
// patterns are refused with a reason, never compiled. Up to the limits they work, and a
// parenthesis that is escaped or in a class opens no group.
TEST(PlayerPattern, RefusesWhatWouldExhaustTheStackAndTakesWhatIsWithinTheLimits) {
    const auto nested = [](std::size_t depth) {
        return std::string(depth, '(') + "[a-z]+" + std::string(depth, ')') + "_";
    };
    const struct {
        std::string pattern;
        const char* why;
    } refused[] = {
        {nested(2000), "nests its groups 2000 deep; at most 64"},
        {nested(65), "nests its groups 65 deep; at most 64"},
        {"(x)" + std::string(60000, 'a'), "at most 4096 bytes; this one has 60003"},
        {"^([a-z]+)" + std::string(4088, '_'), "at most 4096 bytes; this one has 4097"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.pattern.substr(0, 80));
        std::string error;
        EXPECT_FALSE(PlayerPattern::parse(c.pattern, error).has_value());
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }

    std::string escaped = "^";
    for (int i = 0; i < 100; ++i) {
        escaped += "\\(?[(]?";
    }
    const std::string taken[] = {
        nested(64),
        "^([a-z]+)" + std::string(4087, '_'),
        escaped + "([a-z]+)_",
    };
    for (const std::string& text : taken) {
        SCOPED_TRACE(text.substr(0, 80));
        const std::optional<PlayerPattern> pattern = Pattern(text);
        ASSERT_TRUE(pattern.has_value());
        const std::string path = "flat/alice" + std::string(4087, '_') + "run1.rec";
        EXPECT_EQ(PlayerOf(path, "flat", &*pattern), std::optional<std::string_view>("alice"));
    }
}

}  // namespace
}  // namespace zelvan
