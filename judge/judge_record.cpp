/*
 * Reads an analysis report's display lines back into a JudgeRecord and writes such lines again
 * from the record. MakeJudgeRecord narrows each line to UTF-8, takes the verdict from the points
 * line alone, and strips the prefixes that LevelLine, TimeLine and PointsLine later put back. Both
 * directions share the same constants in `texts`, so a changed wording still round-trips.
 */
#include "judge/judge_record.h"

#include <charconv>

#include "analysis/analysis_texts.h"
#include "judge/display_result.h"

namespace zelvan {
namespace {

// A line without the prefix comes back whole. The result points into the caller's buffer, so a
// caller that passes a temporary has to use it within the same expression.
std::string_view AfterPrefix(std::string_view line, std::string_view prefix) {
    if (line.substr(0, prefix.size()) == prefix) {
        line.remove_prefix(prefix.size());
    }
    return line;
}

// Takes the text only if it is digits from end to end: "87" gives 87, while "87x", "-5", an empty
// text and a number above 4294967295 give nullopt.
std::optional<std::uint32_t> ParseScore(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string_view VerdictWord(Verdict verdict) {
    switch (verdict) {
        case Verdict::scored:
            return "scored";
        case Verdict::refused:
            return "refused";
        case Verdict::wrongLevel:
            return "wrong level";
        case Verdict::timeOutsideWindow:
            return "time outside window";
    }
    return "refused";
}

JudgeRecord MakeJudgeRecord(std::string_view path, const AnalysisReport& report,
                            const CodePage& utf8, std::size_t sequence,
                            std::pmr::memory_resource* memory) {
    JudgeRecord record(memory);
    record.path = path;
    record.sequence = sequence;
    const std::string pointsLine = utf8.narrow(report.pointsLine);
    // An accepted path always puts something after "Points: " (a score or an error text), so
    // the bare prefix is the one sign of a refusal that the report carries.
    if (pointsLine == texts::kPointsPrefix) {
        record.verdict = Verdict::refused;
        return record;
    }
    record.level = AfterPrefix(utf8.narrow(report.levelLine), texts::kLevelPrefix);
    record.resultText = AfterPrefix(utf8.narrow(report.timeLine), texts::kTimePrefix);
    // Time and apples are filled in whenever the text parses, whatever the verdict turns out to be
    // below.
    if (const std::optional<RunResult> result = ResultFromDisplayText(record.resultText)) {
        record.hundredths = TotalHundredths(*result);
        record.apples = AppleCount(*result);
    }
    if (pointsLine == texts::kWrongLevelLine) {
        record.verdict = Verdict::wrongLevel;
    } else if (pointsLine == texts::kTimeWindowLine) {
        record.verdict = Verdict::timeOutsideWindow;
    } else {
        // Everything that is not one of the fixed lines counts as scored; if no number follows the
        // prefix, `points` stays empty.
        record.verdict = Verdict::scored;
        record.points = ParseScore(AfterPrefix(pointsLine, texts::kPointsPrefix));
    }
    return record;
}

std::string_view ResultWithoutPadding(const JudgeRecord& record) {
    const std::string_view text = record.resultText;
    const std::size_t first = text.find_first_not_of(' ');
    // For a text that is empty or all blanks, `substr` would throw on npos. Otherwise "  12:34 "
    // has first 2 and last 6, which keeps 5 characters.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string LevelLine(const JudgeRecord& record) {
    std::string line(texts::kLevelPrefix);
    line += record.level;
    return line;
}

std::string TimeLine(const JudgeRecord& record) {
    std::string line(texts::kTimePrefix);
    line += record.resultText;
    return line;
}

std::string PointsLine(const JudgeRecord& record) {
    switch (record.verdict) {
        case Verdict::scored:
            return std::string(texts::kPointsPrefix) +
                   (record.points ? std::to_string(*record.points) : std::string());
        case Verdict::wrongLevel:
            return std::string(texts::kWrongLevelLine);
        case Verdict::timeOutsideWindow:
            return std::string(texts::kTimeWindowLine);
        case Verdict::refused:
            break;
    }
    return std::string(texts::kPointsPrefix);
}

}  // namespace zelvan
