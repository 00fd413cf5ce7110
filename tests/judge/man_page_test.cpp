// The help text and the man page are made from one text; these tests hold the help to the
// parser and the columns, and the rendered man page to the help, so that neither the generator
// nor a new option or column can make them part ways.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "judge/command_line.h"
#include "standings/record_format.h"
#include "tests/judge/judge_fixture.h"

namespace zelvan::judge_test {
namespace {

using ::testing::HasSubstr;

// The bytes come back as stored, line ends included; a file that cannot be opened reads as an
// empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A newline ends a line rather than separating two, so "a\n\nb\n" gives "a", "" and "b" with no
// empty line after them. A last line without its newline is still taken, because the end is capped
// at the text's size.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A heading is one capital, then only small letters and blanks, then a colon that ends the line.
// "Options:" is one; an indented item is not, nor is a usage line that goes on after its colon.
bool IsHeading(std::string_view line) {
    return line.size() > 1 && line.back() == ':' && line.front() >= 'A' && line.front() <= 'Z' &&
           line.substr(1, line.size() - 2).find_first_not_of("abcdefghijklmnopqrstuvwxyz ") ==
               std::string_view::npos;
}

// Each run of blanks, tabs and newlines becomes one space and none is left at either end: "  a \n
// b " becomes "a b". Texts wrapped or indented differently can then be compared by their words.
std::string Normalised(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (blank) {
            if (!out.empty() && out.back() != ' ') {
                out += ' ';
            }
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

// Each test that takes the help from here also checks that the command prints exactly UsageText()
// and exits with 0. A mismatch is recorded, and the caller goes on with what was printed.
std::string Help() {
    const ProcessResult result = RunJudgeProcess({"--help"}, ".");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, UsageText());
    return result.out;
}

// The lines of one section of the help, from its heading to the next.
std::string Section(const std::string& help, std::string_view heading) {
    std::string body;
    bool inside = false;
    for (const std::string& line : Lines(help)) {
        if (IsHeading(line)) {
            // The heading is compared with its colon, so callers pass "Options:". One that the
            // help lacks gives an empty body.
            inside = line == heading;
        } else if (inside) {
            body += line + "\n";
        }
    }
    return body;
}

TEST(HelpText, ListsEveryOptionTheParserTakes) {
    const std::string options = Section(Help(), "Options:");
    for (const std::string& name : OptionNames()) {
        SCOPED_TRACE(name);
        bool listed = false;
        for (const std::string& line : Lines(options)) {
            // An item's term: "  -h, --help", "  --format FORMAT".
            const std::size_t at = line.find(name);
            // The name must end at a blank, a comma or the line's end: "-h" is found inside "
            // --help", but the "e" after it rules that out.
            listed |= line.rfind("  ", 0) == 0 && line[2] == '-' && at != std::string::npos &&
                      at + name.size() <= line.size() &&
                      (at + name.size() == line.size() || line[at + name.size()] == ' ' ||
                       line[at + name.size()] == ',');
        }
        EXPECT_TRUE(listed) << "not in the help's options:\n" << options;
    }
}

TEST(HelpText, DescribesEveryColumnAndTheRanking) {
    const std::string help = Help();
    std::string header;
    AppendHeader({OutputFormat::tsv, true}, header);
    // Without this the header's last character would stay on the last column's name. The header
    // must not be empty here.
    header.pop_back();
    const std::string columns = Section(help, "Columns:");
    std::size_t start = 0;
    // The loop has no condition because the last column has no tab after it: its end is npos,
    // substr takes the rest, and the break follows the check.
    for (std::size_t end = header.find('\t');; end = header.find('\t', start)) {
        const std::string column = header.substr(start, end - start);
        SCOPED_TRACE(column);
        // The column must start a line two blanks in, with two more blanks after it, so a longer
        // name that begins alike does not count. The leading newline means that the section's
        // first line cannot match.
        EXPECT_THAT(columns, HasSubstr("\n  " + column + "  "));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    for (const char* verdict : {"scored", "refused", "wrong level", "time outside window"}) {
        EXPECT_THAT(Normalised(columns), HasSubstr(verdict));
    }
    EXPECT_THAT(Normalised(Section(help, "Ranking:")),
                HasSubstr("more points first; a finish time before none"));
}

TEST(ManPage, SaysWhatTheHelpSays) {
    const std::string manText = ZELVAN_JUDGE_MAN_TEXT;
    if (manText.empty()) {
        GTEST_SKIP() << "groff was not found when the build was configured, so the man page "
                        "was not rendered to compare";
    }
    EXPECT_EQ(ReadFile(manText + ".warnings"), "") << "groff warned about the man page";
    const std::string man = Normalised(ReadFile(manText));
    const std::string source = ReadFile(ZELVAN_JUDGE_MAN_PAGE);
    EXPECT_THAT(source, HasSubstr(".TH ZELVAN\\-JUDGE 1 \"\" \"ZelvanCup " ZELVAN_PROJECT_VERSION));

    // Every block of the help (the synopsis, the text under each heading) is in the page as
    // running text, in the same order, each heading in capitals before its block.
    std::vector<std::string> blocks;
    std::string block;
    for (const std::string& line : Lines(Help())) {
        if (line.rfind("Usage: ", 0) == 0) {
            // Seven characters are "Usage: ". The help has no heading over the text that follows,
            // but the page does, so DESCRIPTION is expected here.
            blocks.push_back("SYNOPSIS " + Normalised(line.substr(7)) + " DESCRIPTION");
        } else if (IsHeading(line)) {
            // A heading closes the block before it. If no text came between, the block is empty
            // and matches wherever the search stands.
            blocks.push_back(Normalised(block));
            block.clear();
            std::string heading = line.substr(0, line.size() - 1);
            for (char& c : heading) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            blocks.push_back(heading);
        } else {
            block += line + "\n";
        }
    }
    // No heading follows the last block to close it.
    blocks.push_back(Normalised(block));
    std::size_t at = 0;
    for (const std::string& expected : blocks) {
        // Searching from the end of the previous match enforces the order, while other text may
        // stand between blocks. A miss must end the test, since the next position is computed from
        // the one found.
        const std::size_t found = man.find(expected, at);
        ASSERT_NE(found, std::string::npos) << "not in the man page (after what matched):\n"
                                            << expected << "\n\nman page from there:\n"
                                            << man.substr(at, 600);
        at = found + expected.size();
    }
}

}  // namespace
}  // namespace zelvan::judge_test
