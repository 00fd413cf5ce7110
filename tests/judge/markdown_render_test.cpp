// Markdown as a forum shows it: the command's tables read back as a pipe table and through the
// reference renderer of GitHub-flavoured Markdown, with the extensions GitHub turns on. Every
// cell must come out as plain text, reading exactly as the name escaped for a page: no
// emphasis, link, code or HTML.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/visible_text.h"
#include "standings/record_format.h"
#include "tests/judge/judge_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/csv_reader.h"
#include "tests/support/markdown_table_reader.h"
#include "tests/support/temp_dir.h"

namespace zelvan::judge_test {
namespace {

using testing::CsvRow;
using testing::MarkdownRow;
using testing::ReadCsv;
using testing::ReadMarkdownTable;

// The text of an HTML fragment that holds no element: references back to characters. Anything
// that is still markup (a tag) is left as it is, so that it shows in a comparison.
std::string HtmlText(std::string_view html) {
    const struct {
        std::string_view reference;
        char character;
    } references[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    std::string text;
    for (std::size_t i = 0; i < html.size();) {
        bool replaced = false;
        for (const auto& r : references) {
            if (html.substr(i, r.reference.size()) == r.reference) {
                text += r.character;
                i += r.reference.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            text += html[i++];
        }
    }
    return text;
}

// The rendered table's rows, header first, each cell's content as text; nothing when the
// renderer made no table.
std::optional<std::vector<std::vector<std::string>>> Render(const std::string& markdown) {
    const testing::TempDir temp;
    temp.write("table.md", markdown);
    const testing::ChildResult result = testing::RunProgram(
        {.program = ZELVAN_CMARK_GFM,
         .arguments = {"--extension", "table", "--extension", "strikethrough", "--extension",
                       "autolink", "--extension", "tagfilter", temp.utf8Path() + "/table.md"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string& html = result.out;
    if (html.rfind("<table>\n", 0) != 0 || html.find("</table>") != html.size() - 9) {
        ADD_FAILURE() << "not one table:\n" << html;
        return std::nullopt;
    }
    std::vector<std::vector<std::string>> rows;
    for (std::size_t at = html.find("<tr>"); at != std::string::npos;
         at = html.find("<tr>", at + 1)) {
        const std::size_t end = html.find("</tr>", at);
        std::vector<std::string> cells;
        for (std::size_t cell = html.find("<t", at + 4); cell < end;
             cell = html.find("<t", cell + 1)) {
            const std::size_t open = html.find('>', cell) + 1;
            const std::size_t close = html.find("</t", open);
            cells.push_back(HtmlText(std::string_view(html).substr(open, close - open)));
            cell = close;
        }
        rows.push_back(cells);
    }
    return rows;
}

bool HaveRenderer() {
    return !std::string_view(ZELVAN_CMARK_GFM).empty();
}

constexpr const char* kNoRenderer =
    "cmark-gfm was not found when the build was configured, so no Markdown was rendered: bash "
    "tools/install-deps.sh --test";

// The recordings of a folder by the walk's rule: regular files whose own name holds the mark.
std::size_t RecordingsIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() &&
            (name.find(".rec") != std::string::npos || name.find(".REC") != std::string::npos)) {
            ++count;
        }
    }
    return count;
}

// The example cup that ships with the command: its Markdown, read as a pipe table and rendered,
// is the very table that its csv is, one row per recording.
TEST(ExampleCup, MarkdownIsTheCsvTable) {
    const std::size_t recordings = RecordingsIn(testing::Utf8Path(ZELVAN_JUDGE_EXAMPLES) / "cup");
    ASSERT_GT(recordings, 0u);
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"cup"}, std::vector<std::string>{"--rank", "cup"},
          std::vector<std::string>{"--rank", "--by-player", "--sha256", "cup"}}) {
        SCOPED_TRACE(::testing::PrintToString(options));
        std::vector<std::string> csvOptions = options;
        csvOptions.insert(csvOptions.end(), {"--format", "csv"});
        std::vector<std::string> markdownOptions = options;
        markdownOptions.insert(markdownOptions.end(), {"--format", "markdown"});
        const ProcessResult csv = RunJudgeProcess(csvOptions, ZELVAN_JUDGE_EXAMPLES);
        const ProcessResult markdown = RunJudgeProcess(markdownOptions, ZELVAN_JUDGE_EXAMPLES);
        ASSERT_EQ(csv.exitCode, 0) << csv.err;
        ASSERT_EQ(markdown.exitCode, 0) << markdown.err;

        const std::optional<std::vector<CsvRow>> csvRows = ReadCsv(csv.out);
        ASSERT_TRUE(csvRows.has_value()) << csv.out;
        const std::optional<std::vector<MarkdownRow>> markdownRows =
            ReadMarkdownTable(markdown.out);
        ASSERT_TRUE(markdownRows.has_value()) << markdown.out;
        if (options.size() < 3) {
            EXPECT_EQ(markdownRows->size(), recordings + 1) << markdown.out;
        }
        EXPECT_EQ(*markdownRows, *csvRows);
        if (HaveRenderer()) {
            EXPECT_EQ(Render(markdown.out), csvRows);
        }
    }
    if (!HaveRenderer()) {
        GTEST_SKIP() << "read back, but not rendered: " << kNoRenderer;
    }
}

TEST(MarkdownRender, NamesRenderAsTheirTextAlone) {
    if (!HaveRenderer()) {
        GTEST_SKIP() << kNoRenderer;
    }
    const char* const names[] = {
        "cup/alice/run1.rec",
        "a|b.rec",
        "C:\\runs\\x.rec",
        "\\|",
        "*bold* _it_ `code` ~~gone~~ ~one~",
        "[a](b) ![i](j) [ref]",
        "<b>&amp;</b> <script>x</script> <http://x.example>",
        "$x^2$",
        "X\nPoints: 15",
        "run\u202Ecer.exe",
        "# - + 1. > !",
        "http://x.example/y ftp://z.example",
        "www.x.example Www.y (www.z.example *www.w.example",
        "\xC3\xA9t\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
        "a  b",
        // Every start of an autolink: an e-mail address, mailto: and xmpp: names, www. in
        // either case, the schemes.
        "alice@example.com.rec",
        "mailto:bob@example.org.rec",
        "xmpp:carol@example.net.rec",
        "cup/dave@example.com/run1.rec",
        "WWW.x.example www.y.example",
        "https://x.example ftp://y.example HTTP://z.example",
        // What reads as an escape, and what shows nothing.
        "lit\\x0A.rec \\x40",
        "alice\xC2\xAD.rec alice\xF3\xA0\x81\x81.rec",
    };
    std::string markdown;
    const OutputLayout layout{OutputFormat::markdown, false};
    AppendHeader(layout, markdown);
    for (const char* name : names) {
        JudgeRecord record;
        record.path = name;
        AppendRecord(layout, record, std::nullopt, false, markdown);
    }
    const std::optional<std::vector<std::vector<std::string>>> rows = Render(markdown);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), std::size(names) + 1);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(rows->at(i + 1).at(0), Visible(names[i], Escaping::visible, "@"));
        EXPECT_EQ(rows->at(i + 1).size(), 7u);
    }
}

}  // namespace
}  // namespace zelvan::judge_test
