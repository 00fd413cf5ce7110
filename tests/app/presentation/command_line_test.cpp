/*
 * Gives PathFromCommandLine lists of arguments and checks that a path comes back only for exactly
 * one non-empty argument, with its blanks and quotes untouched. No argument, an empty one or a
 * second one gives nullopt, and a leading dash has no special meaning.
 */
#include "app/presentation/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelvan {
namespace {

TEST(CommandLineTest, TakesALoneNonEmptyArgumentAsItStands) {
    const struct {
        const char* what;
        std::vector<std::u16string> arguments;
        std::optional<std::u16string> path;
    } cases[] = {
        {"none", {}, std::nullopt},
        {"one path", {u"C:\\runs\\a b.rec"}, u"C:\\runs\\a b.rec"},
        {"untrimmed, unquoted", {u" \"run.rec\" "}, u" \"run.rec\" "},
        {"what looks like an option", {u"-platform"}, u"-platform"},
        {"lone empty argument", {u""}, std::nullopt},
        {"two paths", {u"a.rec", u"b.rec"}, std::nullopt},
        {"an option and a path", {u"-style", u"a.rec"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PathFromCommandLine(c.arguments), c.path);
    }
}

}  // namespace
}  // namespace zelvan
