// The shell completions are made from the help text when the command is built. These tests hold
// them to the parser: every option it takes, and every format, is offered by every shell, and
// bash offers nothing else. (The shells themselves run the completions in
// shell_completion_test.sh.)

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "judge/command_line.h"
#include "standings/record_format.h"

namespace zelvan::judge_test {
namespace {

std::string ReadCompletion(const std::string& name) {
    std::ifstream in(std::string(ZELVAN_JUDGE_COMPLETIONS) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << "no completion file " << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Words(std::string_view list) {
    std::set<std::string> words;
    std::istringstream in{std::string(list)};
    for (std::string word; in >> word;) {
        words.insert(word);
    }
    return words;
}

// The words between `open` (the first after `from`) and the next `close`.
std::set<std::string> WordsBetween(const std::string& text, std::string_view from,
                                   std::string_view open, std::string_view close) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << from;
        return {};
    }
    const std::size_t start = text.find(open, at);
    const std::size_t end = text.find(close, start + open.size());
    if (start == std::string::npos || end == std::string::npos) {
        ADD_FAILURE() << "no list after " << from;
        return {};
    }
    return Words(std::string_view(text).substr(start + open.size(), end - start - open.size()));
}

std::set<std::string> ParserOptions() {
    const std::vector<std::string> names = OptionNames();
    return {names.begin(), names.end()};
}

std::set<std::string> Formats() {
    std::set<std::string> names;
    for (const NamedOutputFormat& named : kOutputFormats) {
        names.emplace(named.name);
    }
    return names;
}

TEST(ShellCompletion, BashOffersExactlyTheOptionsAndFormats) {
    const std::string bash = ReadCompletion("zelvan-judge.bash");
    EXPECT_EQ(WordsBetween(bash, "if [[ $cur == -* ]]", "-W '", "'"), ParserOptions());
    EXPECT_EQ(WordsBetween(bash, "--format)", "-W '", "'"), Formats());
    EXPECT_NE(bash.find("\ncomplete -o default -F _zelvan_judge zelvan-judge\n"),
              std::string::npos);
}

TEST(ShellCompletion, ZshOffersEveryOptionAndFormat) {
    const std::string zsh = ReadCompletion("_zelvan-judge");
    EXPECT_EQ(zsh.rfind("#compdef zelvan-judge\n", 0), 0u);
    for (const std::string& name : ParserOptions()) {
        SCOPED_TRACE(name);
        // A spec starts with the name, after the quote or after the names it excludes.
        bool offered = false;
        for (const char* before : {"'", ")"}) {
            for (const char* after : {"[", "=["}) {
                offered |= zsh.find(before + name + after) != std::string::npos;
            }
        }
        EXPECT_TRUE(offered) << zsh;
    }
    EXPECT_EQ(WordsBetween(zsh, "'--format=[", ":format:(", ")"), Formats());
}

TEST(ShellCompletion, FishOffersEveryOptionAndFormat) {
    const std::string fish = ReadCompletion("zelvan-judge.fish");
    for (const std::string& name : ParserOptions()) {
        SCOPED_TRACE(name);
        const std::string flag = name.rfind("--", 0) == 0 ? " -l " + name.substr(2) + " "
                                                          : " -s " + name.substr(1) + " ";
        EXPECT_NE(fish.find(flag), std::string::npos) << fish;
    }
    EXPECT_EQ(WordsBetween(fish, " -l format ", "-a '", "'"), Formats());
}

}  // namespace
}  // namespace zelvan::judge_test
