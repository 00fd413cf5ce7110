// The record formats, read back the way their readers read them. Every detail of a format is
// checked here, on records built in the test; the process tests only check what needs a process.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/visible_text.h"
#include "standings/player_standings.h"
#include "standings/record_format.h"
#include "tests/support/csv_reader.h"
#include "tests/support/markdown_table_reader.h"

namespace zelvan::standings_test {
namespace {

using testing::CsvRow;
using testing::MarkdownRow;
using testing::ReadCsv;
using testing::ReadMarkdownTable;

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Writes hand-built records in each output format and checks the text, either byte for byte or by
// reading it back with small csv, tsv and markdown readers and a json parser. The four record
// builders give one record for each verdict used here, and tests change copies of them. Write
// frames the records between header and footer; WritePlayers does the same for rows ranked by
// PlayerStandings, which AddPlayers fills. The header must come first and the footer last, and the
// first record has to be flagged, since the text format separates the later ones with a blank
// line.
JudgeRecord Scored() {
    JudgeRecord record;
    record.path = "cup/alice/run1.rec";
    record.level = "QWQUU001.LEV";
    record.resultText = "     0:15,49";
    record.hundredths = 1549;
    record.points = 102;
    record.verdict = Verdict::scored;
    return record;
}

JudgeRecord Apples() {
    JudgeRecord record;
    record.path = "cup/bob/run2.rec";
    record.level = "QWQUU001.LEV";
    // Padded on the left to twelve characters, like the other result texts. The text format writes
    // the padding as it is, while the tables drop it and show "1 apple".
    record.resultText = "     1 apple";
    // An apple count stands in place of a time, so hundredths stays unset and the tables must
    // leave that column empty.
    record.apples = 1;
    record.verdict = Verdict::timeOutsideWindow;
    return record;
}

JudgeRecord WrongLevel() {
    JudgeRecord record;
    record.path = "cup/carol/run1.rec";
    // Differs from the other records' level in case alone. The verdict is set by hand below, so
    // nothing here depends on how levels are compared.
    record.level = "qwquu001.lev";
    record.resultText = "     0:12,34";
    record.hundredths = 1234;
    record.verdict = Verdict::wrongLevel;
    return record;
}

// Sets the path and nothing else. The tests expect "refused" from this record, so they rely on a
// new JudgeRecord having that verdict and no level, result, time, apples or points.
JudgeRecord Refused() {
    JudgeRecord record;
    record.path = "cup/bob/run3.Rec";
    return record;
}

// Gives every record the same place, so a test that needs different places calls AppendRecord
// itself. An empty list yields the header and footer alone.
std::string Write(const OutputLayout& layout, const std::vector<JudgeRecord>& records,
                  std::optional<std::size_t> place = std::nullopt) {
    std::string out;
    AppendHeader(layout, out);
    for (std::size_t i = 0; i < records.size(); ++i) {
        AppendRecord(layout, records[i], place, i == 0, out);
    }
    AppendFooter(layout, out);
    return out;
}

std::vector<std::string> Split(const std::string& line, char separator) {
    // Starting with one empty field keeps back() valid and makes n separators give n + 1 fields.
    // Empty fields survive, so text that ends in a line feed splits into its lines and a final "".
    std::vector<std::string> fields{""};
    for (const char c : line) {
        if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Splits at line feeds and then at tabs, without undoing any escape, so a raw tab or line feed
// inside a field would show up as an extra field or row.
std::vector<std::vector<std::string>> ReadTsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        rows.push_back(Split(text.substr(start, end - start), '\t'));
    }
    // After the last line feed, start is the text's length; anything left over is an unfinished
    // line. This is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(start, text.size()) << "the last line has no line end";
    return rows;
}

// The lines of a page that hold a table row, in their order.
std::vector<std::string> PageRows(const std::string& page) {
    std::vector<std::string> rows;
    for (const std::string& line : Split(page, '\n')) {
        // Matches at the start of the line, and without the closing bracket, so that rows with a
        // class are found too. It relies on the page putting each row on a line of its own.
        if (line.rfind("<tr", 0) == 0) {
            rows.push_back(line);
        }
    }
    return rows;
}

// A raw C0 or DEL byte other than the format's own line ends and tabs, or a C1 control.
bool HasForeignControl(std::string_view text, std::string_view allowed) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed, and then the bytes of an accented letter would be negative and
        // count as below 0x20.
        const auto byte = static_cast<unsigned char>(text[i]);
        // In UTF-8 a C1 control is 0xC2 followed by 0x80 to 0x9F, so the next byte decides: C2 9B
        // is reported, C2 A0 is not. At the end of the text, 0 stands in for the missing byte.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        if (((byte < 0x20 || byte == 0x7f) && allowed.find(text[i]) == std::string_view::npos) ||
            (byte == 0xc2 && next >= 0x80 && next <= 0x9f)) {
            return true;
        }
    }
    return false;
}

TEST(OutputFormatNames, ParseExactlyTheListedNames) {
    for (const NamedOutputFormat& named : kOutputFormats) {
        EXPECT_EQ(ParseOutputFormat(named.name), named.format) << named.name;
    }
    // Names match whole and in their exact case: neither "TSV" nor "tsv " with its blank is taken
    // for tsv.
    for (const char* name : {"", "TSV", "CSV", "jsonl", "tsv ", "HTML", "md", "htm"}) {
        EXPECT_EQ(ParseOutputFormat(name), std::nullopt) << name;
    }
    EXPECT_EQ(OutputFormatChoices(), "text, csv, tsv, json, html or markdown");
}

// Every tabular format: the same columns in the same order, the same values, and a missing
// value where the record has none (empty in csv, tsv and markdown, null in json).
TEST(RecordFormat, EveryFormatCarriesTheSameRecord) {
    const std::vector<std::string> columns{"path",   "level",  "result", "hundredths",
                                           "apples", "points", "verdict"};
    // In the order of the records below and without the result's padding. An empty string stands
    // for a missing value in every format, and the json part of the test translates it to null.
    const std::vector<std::vector<std::string>> values{
        {"cup/alice/run1.rec", "QWQUU001.LEV", "0:15,49", "1549", "", "102", "scored"},
        {"cup/bob/run2.rec", "QWQUU001.LEV", "1 apple", "", "1", "", "time outside window"},
        {"cup/carol/run1.rec", "qwquu001.lev", "0:12,34", "1234", "", "", "wrong level"},
        {"cup/bob/run3.Rec", "", "", "", "", "", "refused"},
    };
    const std::vector<JudgeRecord> records{Scored(), Apples(), WrongLevel(), Refused()};
    for (const bool ranked : {false, true}) {
        SCOPED_TRACE(ranked ? "ranked" : "not ranked");
        std::vector<std::string> header = columns;
        std::vector<std::vector<std::string>> rows = values;
        // Write passes place 4 in both rounds, so the unranked round also shows that a place is
        // left out when the layout does not ask for it.
        if (ranked) {
            header.insert(header.begin(), "place");
            for (auto& row : rows) {
                row.insert(row.begin(), "4");
            }
        }

        const std::optional<std::vector<CsvRow>> csv =
            ReadCsv(Write({OutputFormat::csv, ranked}, records, 4));
        ASSERT_TRUE(csv.has_value());
        // The header and four records.
        ASSERT_EQ(csv->size(), 5u);
        EXPECT_EQ((*csv)[0], header);
        EXPECT_THAT(std::vector<CsvRow>(csv->begin() + 1, csv->end()), ElementsAreArray(rows));

        const auto tsv = ReadTsv(Write({OutputFormat::tsv, ranked}, records, 4));
        ASSERT_EQ(tsv.size(), 5u);
        EXPECT_EQ(tsv[0], header);
        EXPECT_THAT(std::vector<std::vector<std::string>>(tsv.begin() + 1, tsv.end()),
                    ElementsAreArray(rows));

        const std::optional<std::vector<MarkdownRow>> markdown =
            ReadMarkdownTable(Write({OutputFormat::markdown, ranked}, records, 4));
        ASSERT_TRUE(markdown.has_value());
        ASSERT_EQ(markdown->size(), 5u);
        EXPECT_EQ((*markdown)[0], header);
        EXPECT_THAT(std::vector<MarkdownRow>(markdown->begin() + 1, markdown->end()),
                    ElementsAreArray(rows));

        const std::string json = Write({OutputFormat::json, ranked}, records, 4);
        const auto lines = Split(json, '\n');
        ASSERT_EQ(lines.size(), 5u);  // four objects and what follows the last line end
        EXPECT_EQ(lines[4], "");
        for (std::size_t i = 0; i < 4; ++i) {
            // The ordered type keeps the keys as written; the plain json type would sort them, and
            // the comparison with the header could not check their order.
            const auto object = nlohmann::ordered_json::parse(lines[i]);
            std::vector<std::string> keys;
            for (const auto& [key, value] : object.items()) {
                keys.push_back(key);
                // The key has just been added, so its index is one less than the count; in a
                // ranked layout index 0 is the place.
                const std::size_t column = keys.size() - 1;
                const std::string& expected = rows[i][column];
                // The refused record is null in all but its path and verdict, and in its place
                // when ranked.
                if (expected.empty()) {
                    EXPECT_TRUE(value.is_null()) << key;
                } else if (value.is_number()) {
                    EXPECT_EQ(std::to_string(value.get<std::uint64_t>()), expected) << key;
                } else {
                    EXPECT_EQ(value.get<std::string>(), expected) << key;
                }
            }
            EXPECT_EQ(keys, header);
        }
    }
}

// A batch with no recordings still gets what frames the records: a spreadsheet sees the
// columns, and a page is a whole page.
TEST(RecordFormat, NoRecordsGivesTheFramingAlone) {
    // Text and json have no header or footer, so they give nothing at all. The html page is
    // checked apart, by its start and its end.
    const struct {
        OutputFormat format;
        std::string out;
    } cases[] = {
        {OutputFormat::text, ""},
        {OutputFormat::csv, "\xEF\xBB\xBFpath,level,result,hundredths,apples,points,verdict\r\n"},
        {OutputFormat::tsv, "path\tlevel\tresult\thundredths\tapples\tpoints\tverdict\n"},
        {OutputFormat::json, ""},
        {OutputFormat::markdown,
         "| path | level | result | hundredths | apples | points | verdict |\n"
         "| --- | --- | --- | ---: | ---: | ---: | --- |\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        EXPECT_EQ(Write({c.format, false}, {}), c.out);
    }
    const std::string page = Write({OutputFormat::html, false}, {});
    EXPECT_THAT(page, ::testing::StartsWith("<!DOCTYPE html>\n"));
    EXPECT_THAT(page, ::testing::EndsWith(
                          "<tbody>\n</tbody>\n</table>\n</div>\n</main>\n</body>\n</html>\n"));
}

// An accepted recording with the empty result has an empty result text; a refused path has
// none at all, which json can tell apart.
TEST(RecordFormat, JsonTellsAnEmptyResultFromNone) {
    // Twelve blanks are a result that was read and is empty, so json writes "", while the refused
    // record has no result text and gets null. The points stay at 102, since they do not depend on
    // the text.
    JudgeRecord empty = Scored();
    empty.resultText = std::string(12, ' ');
    empty.hundredths.reset();
    const std::string json = Write({OutputFormat::json, false}, {empty, Refused()});
    EXPECT_THAT(Split(json, '\n'),
                ElementsAre(R"({"path":"cup/alice/run1.rec","level":"QWQUU001.LEV","result":"",)"
                            R"("hundredths":null,"apples":null,"points":102,"verdict":"scored"})",
                            R"({"path":"cup/bob/run3.Rec","level":null,"result":null,)"
                            R"("hundredths":null,"apples":null,"points":null,)"
                            R"("verdict":"refused"})",
                            ""));
}

// Names beyond ASCII are written as the UTF-8 they are, in every format.
TEST(RecordFormat, NamesBeyondAsciiPassUnchanged) {
    JudgeRecord record = Scored();
    // Characters of two, three and four bytes, so an escape that took any byte above 0x7F for a
    // control would be noticed.
    record.path = "\xC3\xA9\xE2\x9C\x93\xF0\x9F\x98\x80.rec";
    record.level = "\xC3\xA9t\xC3\xA9";
    // Runs over the list of formats itself, so a format added there is tested here as well.
    for (const NamedOutputFormat& named : kOutputFormats) {
        SCOPED_TRACE(named.name);
        const std::string out = Write({named.format, false}, {record});
        EXPECT_THAT(out, HasSubstr(std::string(record.path)));
        EXPECT_THAT(out, HasSubstr(std::string(record.level)));
    }
}

// A competitor's recording names its level "X", a line feed and "Points: 15", and its file name
// carries an ESC sequence that clears a terminal and a C1 control: nothing of it may reach a
// reader raw, and no line may be forged. json escapes by its own rules and gives the bytes back.
TEST(RecordFormat, ForgedNamesReachNoReaderRaw) {
    JudgeRecord forged = WrongLevel();
    // Split in two because a hex escape takes all the hex digits that follow: in one piece, the 1
    // after \x9B would be read as part of the escape.
    forged.path =
        "forged/\x1B[2J\xC2\x9B"
        "1m.rec";
    forged.level = "X\nPoints: 15";
    // Each format's own line ends, and the tabs in tsv, are allowed, since they would otherwise
    // count as foreign controls. Markdown adds a second layer: the backslash of \x1B is doubled
    // and the bracket gets one of its own, so that the rendered cell reads like the others.
    const struct {
        OutputFormat format;
        const char* allowed;  // the format's own controls
        const char* path;     // as written
        const char* level;
    } cases[] = {
        {OutputFormat::text, "\n", "forged/\\x1B[2J\\xC2\\x9B1m.rec", "Level: X\\x0APoints: 15\n"},
        {OutputFormat::csv, "\r\n", "forged/\\x1B[2J\\xC2\\x9B1m.rec", ",X\\x0APoints: 15,"},
        {OutputFormat::tsv, "\t\n", "forged/\\x1B[2J\\xC2\\x9B1m.rec", "\tX\\x0APoints: 15\t"},
        {OutputFormat::html, "\n", "forged/\\x1B[2J\\xC2\\x9B1m.rec",
         "<td class=\"level\">X\\x0APoints: 15</td>"},
        {OutputFormat::markdown, "\n", "forged/\\\\x1B\\[2J\\\\xC2\\\\x9B1m.rec",
         "| X\\\\x0APoints: 15 |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        const std::string out = Write({c.format, false}, {forged});
        EXPECT_FALSE(HasForeignControl(out, c.allowed)) << out;
        EXPECT_THAT(out, HasSubstr(c.path));
        EXPECT_THAT(out, HasSubstr(c.level));
    }
    // The parser rejects raw control characters below 0x20 inside strings, so parsing at all shows
    // that they were escaped; the comparisons then show that the exact bytes come back.
    const auto object = nlohmann::json::parse(Write({OutputFormat::json, false}, {forged}));
    EXPECT_EQ(object["path"], std::string(forged.path));
    EXPECT_EQ(object["level"], std::string(forged.level));
}

TEST(TsvFormat, NoFieldCanBreakARowAndBackslashesDouble) {
    // Doubling the backslash keeps the escapes unambiguous: a tab becomes \x09, while a name that
    // really contains the characters \x09 would be written \\x09.
    const struct {
        const char* field;
        const char* escaped;
    } cases[] = {
        {"", ""},
        {"plain name.rec", "plain name.rec"},
        {"a\tb", "a\\x09b"},
        {"a\nb\r", "a\\x0Ab\\x0D"},
        {"C:\\data\\run.rec", "C:\\\\data\\\\run.rec"},
        {"\\t", "\\\\t"},  // a literal backslash-t stays tellable from a tab
        {"\xc3\xa9", "\xc3\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        JudgeRecord record;
        record.path = c.field;
        std::string row;
        AppendRecord({OutputFormat::tsv, false}, record, std::nullopt, true, row);
        // Six tabs separate seven columns, so the five between path and verdict are empty. The
        // verdict is the one a new record has.
        EXPECT_EQ(row, std::string(c.escaped) + "\t\t\t\t\t\trefused\n");
    }
}

TEST(CsvFormat, QuotesOnlyWhereNeededAndNeverStartsAFormula) {
    // A field that starts with =, +, - or @ gets an apostrophe in front, so that a spreadsheet
    // takes it as text; the same sign further in, as in a=1.rec, is left alone. The apostrophe
    // goes in before the quoting: @SUM(1,2).rec needs both, and the apostrophe ends up inside the
    // quotes.
    const struct {
        const char* path;
        const char* field;  // as written
        const char* read;   // as a spreadsheet reads it
    } cases[] = {
        {"cup/alice/run1.rec", "cup/alice/run1.rec", "cup/alice/run1.rec"},
        {"a,b.rec", "\"a,b.rec\"", "a,b.rec"},
        {"say \"hi\".rec", "\"say \"\"hi\"\".rec\"", "say \"hi\".rec"},
        {"with space.rec", "with space.rec", "with space.rec"},
        {"=1+2.rec", "'=1+2.rec", "'=1+2.rec"},
        {"+1.rec", "'+1.rec", "'+1.rec"},
        {"-x.rec", "'-x.rec", "'-x.rec"},
        {"@SUM(1,2).rec", "\"'@SUM(1,2).rec\"", "'@SUM(1,2).rec"},
        {"a=1.rec", "a=1.rec", "a=1.rec"},
        // A line feed would be allowed inside quotes, but it is a control: escaped, no quotes.
        {"x\ny.rec", "x\\x0Ay.rec", "x\\x0Ay.rec"},
        {"\xc3\xa9t\xc3\xa9.rec", "\xc3\xa9t\xc3\xa9.rec", "\xc3\xa9t\xc3\xa9.rec"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        JudgeRecord record = Refused();
        record.path = c.path;
        const std::string out = Write({OutputFormat::csv, false}, {record});
        // Skips the byte order mark and the header by going past the first CR LF, which is two
        // characters long.
        const std::string row = out.substr(out.find("\r\n") + 2);
        EXPECT_EQ(row, std::string(c.field) + ",,,,,,refused\r\n");
        const std::optional<std::vector<CsvRow>> rows = ReadCsv(out);
        ASSERT_TRUE(rows.has_value());
        // Row 0 is the header. Reading removes the quotes but not the apostrophe, which is part of
        // the value.
        EXPECT_EQ(rows->at(1).at(0), c.read);
    }
}

TEST(CsvFormat, StartsWithAByteOrderMarkAndEndsLinesInCrLf) {
    const std::string out = Write({OutputFormat::csv, false}, {Scored()});
    // The result is the one quoted field, because of the comma in 0:15,49; the empty apples field
    // between 1549 and 102 needs no quotes.
    EXPECT_EQ(out,
              "\xEF\xBB\xBFpath,level,result,hundredths,apples,points,verdict\r\n"
              "cup/alice/run1.rec,QWQUU001.LEV,\"0:15,49\",1549,,102,scored\r\n");
}

// The window's lines per recording, a blank line between recordings; ranked, the path line
// carries the place.
TEST(TextFormat, WritesTheWindowLinesUnderEachPath) {
    JudgeRecord empty = Scored();
    empty.path = "cup/dave/empty.rec";
    empty.resultText = std::string(12, ' ');
    empty.hundredths.reset();
    const std::vector<JudgeRecord> records{Scored(), empty, WrongLevel(), Refused()};
    // The blank line comes before each record but the first, so the output does not end in one.
    // The empty result leaves its twelve blanks after "Time: ", and the refused record keeps all
    // three labels with nothing behind them.
    EXPECT_EQ(Write({OutputFormat::text, false}, records),
              "cup/alice/run1.rec\n"
              "Level: QWQUU001.LEV\n"
              "Time:      0:15,49\n"
              "Points: 102\n"
              "\n"
              "cup/dave/empty.rec\n"
              "Level: QWQUU001.LEV\n"
              "Time:             \n"
              "Points: 102\n"
              "\n"
              "cup/carol/run1.rec\n"
              "Level: qwquu001.lev\n"
              "Time:      0:12,34\n"
              "Points: ERROR: WRONG LEVEL! NO POINTS!\n"
              "\n"
              "cup/bob/run3.Rec\n"
              "Level: \n"
              "Time: \n"
              "Points: \n");

    // The level's line feed is written as \x0A, so "Points: 15" stays in the Level line and the
    // real Points line still shows the error.
    JudgeRecord forged = Apples();
    forged.level = "X\nPoints: 15";
    std::string out;
    const OutputLayout ranked{OutputFormat::text, true};
    // Calls AppendRecord itself, since the records need different places: 1 gives "#1" and none
    // gives "#-". The flag is true for the first record alone, which is what puts the blank lines
    // between them.
    AppendRecord(ranked, Scored(), 1, true, out);
    AppendRecord(ranked, forged, std::nullopt, false, out);
    AppendRecord(ranked, Refused(), std::nullopt, false, out);
    EXPECT_EQ(out,
              "#1 cup/alice/run1.rec\n"
              "Level: QWQUU001.LEV\n"
              "Time:      0:15,49\n"
              "Points: 102\n"
              "\n"
              "#- cup/bob/run2.rec\n"
              "Level: X\\x0APoints: 15\n"
              "Time:      1 apple\n"
              "Points: ERROR: Time has to be between 10 and 20 seconds! NO POINTS!\n"
              "\n"
              "#- cup/bob/run3.Rec\n"
              "Level: \n"
              "Time: \n"
              "Points: \n");
}

// A row per recording with the window's texts; the class names the verdict for the style, and
// the texts themselves tell scoring runs from the rest without it.
TEST(HtmlFormat, RowsShowTheWindowTexts) {
    const std::vector<JudgeRecord> records{Scored(), WrongLevel(), Apples(), Refused()};
    // These start after the opening tr tag and any place cell, so the unranked and the ranked rows
    // can be built from the same strings. The refused record shows its verdict in the points cell,
    // where the text format leaves that line empty.
    const std::vector<std::string> cells{
        R"(<th scope="row">cup/alice/run1.rec</th><td class="level">QWQUU001.LEV</td>)"
        R"(<td class="number time">0:15,49</td><td class="points">102</td></tr>)",
        R"(<th scope="row">cup/carol/run1.rec</th><td class="level">qwquu001.lev</td>)"
        R"(<td class="number time">0:12,34</td>)"
        R"(<td class="points">ERROR: WRONG LEVEL! NO POINTS!</td></tr>)",
        R"(<th scope="row">cup/bob/run2.rec</th><td class="level">QWQUU001.LEV</td>)"
        R"(<td class="number time">1 apple</td><td class="points">)"
        R"(ERROR: Time has to be between 10 and 20 seconds! NO POINTS!</td></tr>)",
        R"(<th scope="row">cup/bob/run3.Rec</th><td class="level"></td>)"
        R"(<td class="number time"></td><td class="points">refused</td></tr>)",
    };
    const std::string header = R"(<th scope="col">Recording</th><th scope="col">Level</th>)"
                               R"(<th scope="col" class="number">Time</th>)"
                               R"(<th scope="col" class="points">Points</th></tr>)";
    // The level and result texts alone do not set the class: of the four rows, the one with points
    // is "scored" and the three others, refused included, are "unscored".
    EXPECT_THAT(
        PageRows(Write({OutputFormat::html, false}, records)),
        ElementsAre("<tr>" + header, "<tr class=\"scored\">" + cells[0],
                    "<tr class=\"unscored\">" + cells[1], "<tr class=\"unscored\">" + cells[2],
                    "<tr class=\"unscored\">" + cells[3]));

    // Ranked: the place first, empty for a record without one.
    std::string ranked;
    const OutputLayout layout{OutputFormat::html, true};
    // No footer is needed, since PageRows looks at the row lines and nothing else.
    AppendHeader(layout, ranked);
    AppendRecord(layout, records[0], 1, true, ranked);
    AppendRecord(layout, records[1], std::nullopt, false, ranked);
    EXPECT_THAT(PageRows(ranked),
                ElementsAre(R"(<tr><th scope="col" class="number">Place</th>)" + header,
                            R"(<tr class="scored"><td class="number place">1</td>)" + cells[0],
                            R"(<tr class="unscored"><td class="number place"></td>)" + cells[1]));
}

// The page stands alone (nothing to load, nothing to run), declares its encoding where a
// browser looks for it, and holds the title and the records only: no date, no version.
TEST(HtmlFormat, PageIsSelfContainedAndTitledAsAsked) {
    const std::string standard = Write({OutputFormat::html, true}, {Scored()}, 1);
    // Browsers look for the declared encoding within the first 1024 bytes, so a long style or
    // title placed before it could push it out of their reach.
    EXPECT_THAT(standard.substr(0, 1024), HasSubstr("<meta charset=\"utf-8\">"));
    EXPECT_THAT(standard, HasSubstr("<title>Standings</title>"));
    EXPECT_THAT(standard, HasSubstr("<h1>Standings</h1>"));
    // Any of these would make the page fetch or run something, or point outside itself. A path or
    // title containing one would fail too, so the record and the title used here have none.
    for (const char* outside : {"<script", "src=", "href=", "url(", "@import",
                                "http:", "https:", "<link", "<img", "<iframe", "<object"}) {
        EXPECT_THAT(standard, ::testing::Not(HasSubstr(outside))) << outside;
    }

    OutputLayout titled{OutputFormat::html, true};
    // The title has markup characters, quotes and a right-to-left override, which is written as
    // its three escaped bytes. The date is there because it was asked for and passes as plain
    // text.
    titled.title = "Cup <4> & \"final\" \xE2\x80\xAE 2026-05-01";
    const std::string page = Write(titled, {Scored()}, 1);
    const std::string escaped = "Cup &lt;4&gt; &amp; &quot;final&quot; \\xE2\\x80\\xAE 2026-05-01";
    EXPECT_THAT(page, HasSubstr("<title>" + escaped + "</title>"));
    EXPECT_THAT(page, HasSubstr("<h1>" + escaped + "</h1>"));
    // A title must change the title and the heading, not the rows.
    EXPECT_EQ(PageRows(page), PageRows(standard));
}

TEST(HtmlFormat, EscapesEveryTextThatCouldBeMarkup) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"cup/alice/run1.rec", "cup/alice/run1.rec"},
        {"<script>alert(1)</script>.rec", "&lt;script&gt;alert(1)&lt;/script&gt;.rec"},
        {"a&b\"c'd.rec", "a&amp;b&quot;c&#39;d.rec"},
        // Already a reference: shown as written, not as the character it names.
        {"&lt;b&gt;.rec", "&amp;lt;b&amp;gt;.rec"},
        {"</td></tr><tr><td>1.rec", "&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;1.rec"},
        // Escaped controls, then their backslashes are only text.
        {"x\x1B[2J\"\n.rec", "x\\x1B[2J&quot;\\x0A.rec"},
        // Reads as "runexe.rec" when the override is obeyed.
        {"run\u202Ecer.exe", "run\\xE2\\x80\\xAEcer.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        JudgeRecord record = WrongLevel();
        // The same text goes into path and level, since they are written into different elements
        // and both have to escape it.
        record.path = c.text;
        record.level = c.text;
        const std::vector<std::string> rows =
            PageRows(Write({OutputFormat::html, false}, {record}));
        ASSERT_EQ(rows.size(), 2u);
        // Matching up to the closing tag pins the whole cell, so nothing can follow the escaped
        // text. Controls become \x escapes first and markup is escaped after that, which is why
        // the quote after [2J comes out as &quot;.
        EXPECT_THAT(rows[1], HasSubstr(std::string("<td class=\"level\">") + c.written + "</td>"));
        // The path the same: nothing breaks it up, since a break element would put a blank
        // into the name that a screen reader reads.
        std::string path = rows[1].substr(rows[1].find("<th scope=\"row\">") + 16);
        // The 16 above is the length of the opening th tag with its scope; cutting at the closing
        // tag leaves the path cell's exact content.
        path = path.substr(0, path.find("</th>"));
        EXPECT_EQ(path, c.written);
    }
}

// The hex of a digest whose 32 bytes are all the one `byte`.
std::string HexOfBytes(std::string_view byte) {
    // Takes the two hex digits of one byte, so "02" gives the 64 characters that a digest filled
    // with 2 is expected to show.
    std::string hex;
    for (int i = 0; i < 32; ++i) {
        hex += byte;
    }
    return hex;
}

// Two players who sent the same bytes, one who scored twice and one who never did.
void AddPlayers(PlayerStandings& standings) {
    const auto add = [&](std::string_view player, JudgeRecord record, int bytes) {
        // Puts the player in front of the record's own path, so Scored, added for carol, becomes
        // carol/cup/alice/run1.rec and the two copies have different paths.
        record.path = std::string(player) + "/" + std::string(record.path);
        // A number of 0 means a recording that was not read and leaves the record without a
        // digest; the others fill all 32 bytes with the number, which HexOfBytes can then spell
        // out.
        if (bytes > 0) {
            Sha256Digest digest{};
            digest.fill(static_cast<std::byte>(bytes));
            record.sha256 = digest;
        }
        standings.add(player, std::move(record));
    };
    add("alice", Scored(), 1);
    // A better run with its own bytes, so that alice's best run is not the one she shares with
    // carol. Her row must then show the digest of run2 beside a mark that names run1.
    JudgeRecord faster = Scored();
    faster.path = "run2.rec";
    faster.resultText = "     0:12,34";
    faster.hundredths = 1234;
    add("alice", faster, 2);
    add("bob", WrongLevel(), 3);
    add("bob", Refused(), 0);
    add("carol", Scored(), 1);
}

// The counterpart of Write for standings: the place comes from each standing through PlayerRow, so
// players can have different ones.
std::string WritePlayers(const OutputLayout& layout, const std::vector<PlayerStanding>& rows) {
    std::string out;
    AppendHeader(layout, out);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        AppendRow(layout, PlayerRow(rows[i]), i == 0, out);
    }
    AppendFooter(layout, out);
    return out;
}

// By player, every tabular format has the player's columns around the best run's, and the
// fingerprint where asked for; a recording not read has none.
TEST(RecordFormat, ByPlayerEveryFormatCarriesThePlayersColumns) {
    PlayerStandings standings;
    AddPlayers(standings);
    const std::vector<PlayerStanding> rows = standings.ranked();
    const std::vector<std::string> header{"place",  "player",  "runs",       "path",
                                          "level",  "result",  "hundredths", "apples",
                                          "points", "verdict", "sha256",     "same_as"};
    // Bob's wrong level is nearer to scoring than his refusal, so it is his best run; he has no
    // place and no copy, but both his runs are counted.
    const std::vector<std::vector<std::string>> values{
        {"1", "alice", "2", "alice/run2.rec", "QWQUU001.LEV", "0:12,34", "1234", "", "102",
         "scored", HexOfBytes("02"), "alice/cup/alice/run1.rec = carol/cup/alice/run1.rec"},
        {"2", "carol", "1", "carol/cup/alice/run1.rec", "QWQUU001.LEV", "0:15,49", "1549", "",
         "102", "scored", HexOfBytes("01"), "carol/cup/alice/run1.rec = alice/cup/alice/run1.rec"},
        {"", "bob", "2", "bob/cup/carol/run1.rec", "qwquu001.lev", "0:12,34", "1234", "", "",
         "wrong level", HexOfBytes("03"), ""},
    };
    for (const bool sha256 : {false, true}) {
        SCOPED_TRACE(sha256 ? "with sha256" : "without");
        std::vector<std::string> columns = header;
        std::vector<std::vector<std::string>> expected = values;
        if (!sha256) {
            // Index 10 is sha256, between verdict and same_as. It has to go from the header and
            // from each row alike, or the columns would no longer line up.
            columns.erase(columns.begin() + 10);
            for (auto& row : expected) {
                row.erase(row.begin() + 10);
            }
        }
        // With the header as row 0, a whole table can be compared in one step. Json has no header
        // line, so its object i belongs to row i + 1.
        expected.insert(expected.begin(), columns);
        const auto layout = [&](OutputFormat format) {
            return OutputLayout{
                .format = format, .ranked = true, .byPlayer = true, .sha256 = sha256};
        };
        const std::optional<std::vector<CsvRow>> csv =
            ReadCsv(WritePlayers(layout(OutputFormat::csv), rows));
        ASSERT_TRUE(csv.has_value());
        EXPECT_THAT(*csv, ElementsAreArray(expected));
        EXPECT_THAT(ReadTsv(WritePlayers(layout(OutputFormat::tsv), rows)),
                    ElementsAreArray(expected));
        const std::optional<std::vector<MarkdownRow>> markdown =
            ReadMarkdownTable(WritePlayers(layout(OutputFormat::markdown), rows));
        ASSERT_TRUE(markdown.has_value());
        EXPECT_THAT(*markdown, ElementsAreArray(expected));
        const auto lines = Split(WritePlayers(layout(OutputFormat::json), rows), '\n');
        // Three players' objects and the empty piece after the last line end.
        ASSERT_EQ(lines.size(), 4u);
        for (std::size_t i = 0; i < 3; ++i) {
            const auto object = nlohmann::ordered_json::parse(lines[i]);
            std::vector<std::string> keys;
            for (const auto& [key, value] : object.items()) {
                keys.push_back(key);
                const std::string& field = expected[i + 1][keys.size() - 1];
                if (value.is_number()) {
                    EXPECT_EQ(std::to_string(value.get<std::uint64_t>()), field) << key;
                } else if (value.is_null()) {
                    EXPECT_EQ(field, "") << key;
                } else {
                    EXPECT_EQ(value.get<std::string>(), field) << key;
                }
            }
            EXPECT_EQ(keys, columns);
        }
    }
    // Without a ranking by player, the sha256 column follows the verdict alone.
    JudgeRecord unread = Refused();
    // The layout asks for neither a place nor players, so these columns are absent. The recording
    // was not read, so its row ends in a comma with nothing behind it.
    std::string out = Write({.format = OutputFormat::csv, .sha256 = true}, {unread});
    EXPECT_EQ(out,
              "\xEF\xBB\xBFpath,level,result,hundredths,apples,points,verdict,sha256\r\n"
              "cup/bob/run3.Rec,,,,,,refused,\r\n");
}

TEST(TextFormat, ByPlayerNamesThePlayerAndTheSameRecordings) {
    PlayerStandings standings;
    AddPlayers(standings);
    const OutputLayout layout{
        .format = OutputFormat::text, .ranked = true, .byPlayer = true, .sha256 = true};
    const std::string out = WritePlayers(layout, standings.ranked());
    // Checks on through the start of carol's block for the singular "1 run" and the blank line
    // between players.
    EXPECT_THAT(out, ::testing::StartsWith("#1 alice, 2 runs: alice/run2.rec\n"
                                           "Level: QWQUU001.LEV\n"
                                           "Time:      0:12,34\n"
                                           "Points: 102\n"
                                           "SHA-256: " +
                                           HexOfBytes("02") +
                                           "\n"
                                           "Same recording: alice/cup/alice/run1.rec = "
                                           "carol/cup/alice/run1.rec\n"
                                           "\n"
                                           "#2 carol, 1 run: carol/cup/alice/run1.rec\n"));
    // Matching the end shows that bob's block stops at his digest: without a copy, the "Same
    // recording" line is left out, not written empty.
    EXPECT_THAT(out, ::testing::EndsWith("\n#- bob, 2 runs: bob/cup/carol/run1.rec\n"
                                         "Level: qwquu001.lev\n"
                                         "Time:      0:12,34\n"
                                         "Points: ERROR: WRONG LEVEL! NO POINTS!\n"
                                         "SHA-256: " +
                                         HexOfBytes("03") + "\n"));
}

TEST(HtmlFormat, ByPlayerRowsAreNamedByThePlayer) {
    PlayerStandings standings;
    AddPlayers(standings);
    // The layout leaves sha256 out, so the rows below have no cell for it. The four rows are the
    // header, alice, carol and bob.
    const std::vector<std::string> rows = PageRows(WritePlayers(
        {.format = OutputFormat::html, .ranked = true, .byPlayer = true}, standings.ranked()));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(
        rows[0],
        R"(<tr><th scope="col" class="number">Place</th><th scope="col">Player</th>)"
        R"(<th scope="col" class="number">Runs</th><th scope="col">Best run</th>)"
        R"(<th scope="col">Level</th><th scope="col" class="number">Time</th>)"
        R"(<th scope="col" class="points">Points</th><th scope="col">Same recording</th></tr>)");
    // By player, the row's header cell is the player and the path becomes an ordinary cell; in the
    // list by recording the path is the header cell.
    EXPECT_EQ(rows[1],
              R"(<tr class="scored"><td class="number place">1</td><th scope="row">alice</th>)"
              R"(<td class="number runs">2</td><td class="path">alice/run2.rec</td>)"
              R"(<td class="level">QWQUU001.LEV</td><td class="number time">0:12,34</td>)"
              R"(<td class="points">102</td><td class="same-as">alice/cup/alice/run1.rec = )"
              R"(carol/cup/alice/run1.rec</td></tr>)");
    // Without a place or a copy the cells are still written, empty, so that each row has as many
    // cells as the header.
    EXPECT_EQ(rows[3],
              R"(<tr class="unscored"><td class="number place"></td><th scope="row">bob</th>)"
              R"(<td class="number runs">2</td><td class="path">bob/cup/carol/run1.rec</td>)"
              R"(<td class="level">qwquu001.lev</td><td class="number time">0:12,34</td>)"
              R"(<td class="points">ERROR: WRONG LEVEL! NO POINTS!</td>)"
              R"(<td class="same-as"></td></tr>)");
}

// A page whose title shows nothing is still titled, and what a program adds after the
// standings stands inside the page's main part.
TEST(HtmlFormat, AnEmptyTitleIsTheDefaultAndAdditionsStayInTheMainPart) {
    // A title of nothing but blanks, tabs or line feeds counts as empty, since it would leave the
    // heading looking blank.
    for (const char* title : {"", " ", "\t\n"}) {
        SCOPED_TRACE(::testing::PrintToString(title));
        OutputLayout layout{OutputFormat::html, true};
        layout.title = title;
        // Goes into the page as it stands, with no escaping, so whoever sets it must supply
        // finished markup and its line end. It lands after the table's div and before the main
        // part closes.
        layout.htmlAfterTable = "<p>after</p>\n";
        const std::string page = Write(layout, {Scored()}, 1);
        EXPECT_THAT(page, HasSubstr("<title>Standings</title>"));
        EXPECT_THAT(page, HasSubstr("<h1>Standings</h1>"));
        EXPECT_THAT(page, ::testing::EndsWith("</div>\n<p>after</p>\n</main>\n</body>\n</html>\n"));
    }
}

TEST(MarkdownFormat, HeaderAlignsNumbersRight) {
    std::string out;
    AppendHeader({OutputFormat::markdown, true}, out);
    // The place and the three number columns end in a colon on the right; the result stays
    // left-aligned, since it is text such as "1 apple".
    EXPECT_EQ(out,
              "| place | path | level | result | hundredths | apples | points | verdict |\n"
              "| ---: | --- | --- | --- | ---: | ---: | ---: | --- |\n");
}

// Each cell renders as the text escaped for a page: every character that would start or end
// markup gets a backslash, and a reader gives the text back.
TEST(MarkdownFormat, EscapesMarkupSoThatCellsReadAsWritten) {
    // The two characters \| become four, \\\|, because each is escaped by itself: escaping the
    // pipe alone would give \\|, where the first backslash escapes the second and the pipe ends
    // the cell.
    const struct {
        const char* text;
        const char* cell;  // as written between "| " and " |"
    } cases[] = {
        {"cup/alice/run1.rec", "cup/alice/run1.rec"},
        {"a|b.rec", "a\\|b.rec"},
        {"C:\\runs\\x.rec", "C:\\\\runs\\\\x.rec"},
        {"\\|", "\\\\\\|"},
        {"*bold* _it_ `code` ~~gone~~", "\\*bold\\* \\_it\\_ \\`code\\` \\~\\~gone\\~\\~"},
        {"[a](b) ![i](j)", "\\[a\\](b) !\\[i\\](j)"},
        {"<b>&amp;</b>", "\\<b\\>\\&amp;\\</b\\>"},
        {"$x^2$", "\\$x^2\\$"},
        {"X\nPoints: 15", "X\\\\x0APoints: 15"},
        {"run\u202Ecer.exe", "run\\\\xE2\\\\x80\\\\xAEcer.exe"},
        {"# - + 1. > !", "# - + 1. \\> !"},
        // Extended autolinks: a URL, and a host name after a blank or at the start.
        {"http://x.example/y", "http\\://x.example/y"},
        {"www.x.example Www.y", "www\\.x.example Www\\.y"},
        {"C:\\run.rec 0:15,49 mailto:a", "C:\\\\run.rec 0:15,49 mailto:a"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        JudgeRecord record = Refused();
        record.path = c.text;
        const std::string out = Write({OutputFormat::markdown, false}, {record});
        // The line feed in front and the five empty cells behind pin the whole row, so an
        // unescaped pipe or line break in the path could not hide.
        EXPECT_THAT(out, HasSubstr(std::string("\n| ") + c.cell + " |  |  |  |  |  | refused |\n"));
        const std::optional<std::vector<MarkdownRow>> table = ReadMarkdownTable(out);
        ASSERT_TRUE(table.has_value()) << out;
        ASSERT_EQ(table->size(), 2u);
        // The reader undoes the markdown escapes but not those for controls, so the value to
        // expect is the visible form: X, \x0A as four characters, then "Points: 15".
        EXPECT_EQ(table->at(1).at(0), Visible(c.text));
    }
}

TEST(MarkdownTableReader, ReadsPipeTablesAndRejectsWhatBreaksThem) {
    // The reader is tested too, since the format tests trust what it returns. A backslash before
    // punctuation is dropped, as in x\|y, but before a letter it stays, so \x is read as written.
    EXPECT_EQ(ReadMarkdownTable("| a | b |\n| --- | ---: |\n| x\\|y |  |\n| \\\\ | \\x |\n"),
              (std::vector<MarkdownRow>{{"a", "b"}, {"x|y", ""}, {"\\", "\\x"}}));
    // Each of these must give no table at all, not a partly read one; that is what lets the
    // has_value checks in the format tests catch a broken row.
    for (const char* broken : {
             "| a | b |\n",                              // no delimiter row
             "| a | b |\n| --- |\n",                     // a delimiter short of a cell
             "| a | b |\n| --- | --- |\n| x |\n",        // a row short of a cell
             "| a | b |\n| --- | - - |\n",               // not dashes
             "| a | b |\n| --- | --- |\n| x | y\n",      // no closing pipe
             "| a | b |\n| --- | --- |\n| x | y \\|\n",  // the closing pipe escaped
             "| a | b |\n| --- | --- |\n| x | y |",      // no line end
             "",
         }) {
        EXPECT_EQ(ReadMarkdownTable(broken), std::nullopt) << broken;
    }
}

TEST(CsvReader, ReadsTheRfcAndRejectsWhatBreaksIt) {
    // Doubled quotes inside a quoted field give one quote, a comma there is data, and the comma
    // before the line end opens a last, empty field.
    EXPECT_EQ(ReadCsv("a,b\r\n\"c,\"\"d\"\"\",\r\n"),
              (std::vector<CsvRow>{{"a", "b"}, {"c,\"d\"", ""}}));
    // A leading byte order mark is skipped, and a CR LF inside quotes belongs to the value and
    // does not end the row.
    EXPECT_EQ(ReadCsv("\xEF\xBB\xBF\"x\r\ny\"\r\n"), (std::vector<CsvRow>{{"x\r\ny"}}));
    // A bare line feed, a missing line end, a quote inside an unquoted field, text after a closing
    // quote and an unclosed quote are all refused. The csv tests that use this reader therefore
    // check the line ends and the quoting as well as the values.
    for (const char* broken : {"a,b\n", "a,b", "a\"b\r\n", "\"a\"b\r\n", "\"a\r\n", "a\nb\r\n"}) {
        EXPECT_EQ(ReadCsv(broken), std::nullopt) << broken;
    }
}

}  // namespace
}  // namespace zelvan::standings_test
