// The record formats, read back the way their readers read them.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "judge/record_format.h"
#include "tests/judge/csv_reader.h"

namespace zelvan::judge_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The result text keeps its padding to twelve characters. The text format prints it as it stands,
// while csv, tsv and json are expected to give the trimmed 0:15,49. The two time fields must
// agree: 0:15,49 is 15 * 100 + 49 = 1549 hundredths.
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

// Leaves hundredths and points unset, so a reader must find them missing rather than 0. The apple
// count is the only number this record has.
JudgeRecord Apples() {
    JudgeRecord record;
    record.path = "cup/bob/run2.rec";
    record.level = "QWQUU001.LEV";
    record.resultText = "     1 apple";
    record.apples = 1;
    record.verdict = Verdict::timeOutsideWindow;
    return record;
}

// Sets nothing but the path: the verdict a record starts with is the one written as refused. The
// capital in .Rec must come through unchanged.
JudgeRecord Refused() {
    JudgeRecord record;
    record.path = "cup/bob/run3.Rec";
    return record;
}

// Gives the same place to all records, which is enough to check the column. The i == 0 flag marks
// the first record; in the text format the later ones are set off from it by a blank line.
std::string Write(const OutputLayout& layout, const std::vector<JudgeRecord>& records,
                  std::optional<std::size_t> place = std::nullopt) {
    std::string out;
    AppendHeader(layout, out);
    for (std::size_t i = 0; i < records.size(); ++i) {
        AppendRecord(layout, records[i], place, i == 0, out);
    }
    return out;
}

// Keeps empty fields, which stand for missing values: n separators give n + 1 fields, so two tabs
// in a row yield an empty one between them. A line feed at the end of the text likewise leaves a
// last empty string, which the json tests count.
std::vector<std::string> Split(const std::string& line, char separator) {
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

std::vector<std::vector<std::string>> ReadTsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start)) {
        rows.push_back(Split(text.substr(start, end - start), '\t'));
    }
    // The loop takes only lines closed by a line feed and leaves start just past the last one. A
    // tail without its line end is therefore not among the rows, and start falls short of the
    // size.
    EXPECT_EQ(start, text.size()) << "the last line has no line end";
    return rows;
}

// Every machine format: the same columns in the same order, the same values, and a missing
// value where the record has none (empty in csv and tsv, null in json).
TEST(RecordFormat, EveryFormatCarriesTheSameRecord) {
    const std::vector<std::string> columns{"path",   "level",  "result", "hundredths",
                                           "apples", "points", "verdict"};
    // Written as a reader gets them, with the padding trimmed. The rows stand in the order of the
    // records below, since they are compared by index.
    const std::vector<std::vector<std::string>> values{
        {"cup/alice/run1.rec", "QWQUU001.LEV", "0:15,49", "1549", "", "102", "scored"},
        {"cup/bob/run2.rec", "QWQUU001.LEV", "1 apple", "", "1", "", "time outside window"},
        {"cup/bob/run3.Rec", "", "", "", "", "", "refused"},
    };
    const std::vector<JudgeRecord> records{Scored(), Apples(), Refused()};
    // Both passes hand over place 4, so the unranked one also shows that the layout alone decides
    // whether the column appears.
    for (const bool ranked : {false, true}) {
        SCOPED_TRACE(ranked ? "ranked" : "not ranked");
        std::vector<std::string> header = columns;
        std::vector<std::vector<std::string>> rows = values;
        if (ranked) {
            header.insert(header.begin(), "place");
            for (auto& row : rows) {
                row.insert(row.begin(), "4");
            }
        }

        const std::optional<std::vector<CsvRow>> csv =
            ReadCsv(Write({OutputFormat::csv, ranked}, records, 4));
        ASSERT_TRUE(csv.has_value());
        ASSERT_EQ(csv->size(), 4u);
        EXPECT_EQ((*csv)[0], header);
        // The first parsed row is the header, already compared, so the records start one further
        // on.
        EXPECT_THAT(std::vector<CsvRow>(csv->begin() + 1, csv->end()), ElementsAreArray(rows));

        const auto tsv = ReadTsv(Write({OutputFormat::tsv, ranked}, records, 4));
        ASSERT_EQ(tsv.size(), 4u);
        EXPECT_EQ(tsv[0], header);
        EXPECT_THAT(std::vector<std::vector<std::string>>(tsv.begin() + 1, tsv.end()),
                    ElementsAreArray(rows));

        const std::string json = Write({OutputFormat::json, ranked}, records, 4);
        const auto lines = Split(json, '\n');
        ASSERT_EQ(lines.size(), 4u);  // three objects and what follows the last line end
        EXPECT_EQ(lines[3], "");
        for (std::size_t i = 0; i < 3; ++i) {
            // The ordered type keeps the keys as written. The plain json type sorts them by name,
            // which would break both the column lookup and the comparison with the header.
            const auto object = nlohmann::ordered_json::parse(lines[i]);
            std::vector<std::string> keys;
            for (const auto& [key, value] : object.items()) {
                keys.push_back(key);
                // The key has just been added, so the last index is the column of this value: the
                // first key gives 0.
                const std::size_t column = keys.size() - 1;
                const std::string& expected = rows[i][column];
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

// An accepted recording with the empty result has an empty result text; a refused path has
// none at all, which json can tell apart.
TEST(RecordFormat, JsonTellsAnEmptyResultFromNone) {
    JudgeRecord empty = Scored();
    // Twelve spaces are as wide as the padded time in Scored(), and trimming leaves an empty
    // string, not a missing value.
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

// A leading =, +, - or @ gets an apostrophe in front, but the same sign further in, as in a=1.rec,
// does not. Quotes are added for a comma or a quote. Where both apply, the apostrophe goes inside
// the quotes, as in the @SUM case.
TEST(CsvFormat, QuotesOnlyWhereNeededAndNeverStartsAFormula) {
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
        // The first CR LF ends the header, and the 2 skips its two bytes.
        const std::string row = out.substr(out.find("\r\n") + 2);
        // Seven columns take six commas: the five fields between path and verdict are empty.
        EXPECT_EQ(row, std::string(c.field) + ",,,,,,refused\r\n");
        const std::optional<std::vector<CsvRow>> rows = ReadCsv(out);
        ASSERT_TRUE(rows.has_value());
        // Row 1 follows the header. Reading undoes the quoting but keeps the apostrophe, which is
        // part of the value.
        EXPECT_EQ(rows->at(1).at(0), c.read);
    }
}

// The time has to be quoted because its decimal comma is also the separator.
TEST(CsvFormat, StartsWithAByteOrderMarkAndEndsLinesInCrLf) {
    const std::string out = Write({OutputFormat::csv, false}, {Scored()});
    EXPECT_EQ(out,
              "\xEF\xBB\xBFpath,level,result,hundredths,apples,points,verdict\r\n"
              "cup/alice/run1.rec,QWQUU001.LEV,\"0:15,49\",1549,,102,scored\r\n");
}

TEST(TextFormat, RankedPathLinesCarryThePlace) {
    JudgeRecord forged = Apples();
    // The line feed must come out as \x0A. Written raw, it would put a second Points line into the
    // record, looking like a real one.
    forged.level = "X\nPoints: 15";
    std::string out;
    const OutputLayout ranked{OutputFormat::text, true};
    // Called directly rather than through Write, because each record needs its own place here. A
    // record without one gets #- instead of a number.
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

TEST(CsvReader, ReadsTheRfcAndRejectsWhatBreaksIt) {
    // A doubled quote inside quotes stands for one, and the comma before the line end opens a
    // last, empty field.
    EXPECT_EQ(ReadCsv("a,b\r\n\"c,\"\"d\"\"\",\r\n"),
              (std::vector<CsvRow>{{"a", "b"}, {"c,\"d\"", ""}}));
    // The byte order mark is dropped before the first field, while a CR LF inside quotes stays
    // part of the value.
    EXPECT_EQ(ReadCsv("\xEF\xBB\xBF\"x\r\ny\"\r\n"), (std::vector<CsvRow>{{"x\r\ny"}}));
    // In order: a line end without CR, no line end, a quote inside an unquoted field, text after
    // the closing quote, a quote left open, and a bare line feed within a field. One such error
    // rejects the whole text, not just its row.
    for (const char* broken : {"a,b\n", "a,b", "a\"b\r\n", "\"a\"b\r\n", "\"a\r\n", "a\nb\r\n"}) {
        EXPECT_EQ(ReadCsv(broken), std::nullopt) << broken;
    }
}

}  // namespace
}  // namespace zelvan::judge_test
