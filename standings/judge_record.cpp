/*
 * Reduces an analysis to the values of one record, and rebuilds the three display lines from those
 * values alone. The level and the padded result text are therefore kept as the analysis's line
 * functions expect them, and padding is removed only on request.
 */
#include "standings/judge_record.h"

#include "analysis/analysis_lines.h"

namespace zelvan {
namespace {

std::optional<std::uint64_t> TotalHundredths(const RunResult& result) {
    if (!result.hasTime()) {
        return std::nullopt;
    }
    // The first operand is widened, so the whole sum runs in 64 bits: 1 minute, 15 seconds and 37
    // hundredths give (60 + 15) * 100 + 37 = 7537.
    return (std::uint64_t{result.minutes} * 60 + result.seconds) * 100 + result.hundredths;
}

// A count only stands for a result without a time.
std::optional<std::uint32_t> AppleCount(const RunResult& result) {
    // No time and no apples is the empty result, which carries neither number.
    if (result.hasTime() || result.apples == 0) {
        return std::nullopt;
    }
    return result.apples;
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

JudgeRecord MakeJudgeRecord(std::string_view path, const RecordingAnalysis& analysis,
                            const CodePage& utf8, std::size_t sequence,
                            std::pmr::memory_resource* memory) {
    JudgeRecord record(memory);
    record.path = path;
    record.sequence = sequence;
    record.verdict = analysis.verdict;
    // A refused record keeps its path, sequence and verdict; without points it sorts behind the
    // scored ones and gets no place.
    if (analysis.verdict == Verdict::refused) {
        return record;
    }
    // Assigning copies the characters into memory from the record's own resource, which the string
    // was given at construction.
    record.level = utf8.narrow(analysis.levelName);
    record.resultText = ResultText(analysis);
    record.hundredths = TotalHundredths(analysis.result);
    record.apples = AppleCount(analysis.result);
    record.points = analysis.points;
    return record;
}

std::string_view ResultWithoutPadding(const JudgeRecord& record) {
    const std::string_view text = record.resultText;
    // A text of blanks only has to return early, since substr throws for npos. For five blanks and
    // "0:15,49", first is 5 and the last character is at 11, so the length is 11 - 5 + 1 = 7. The
    // view is valid only while the record's text stays unchanged.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string RecordLevelLine(const JudgeRecord& record) {
    return LevelLineText(record.level);
}

std::string RecordTimeLine(const JudgeRecord& record) {
    return TimeLineText(record.resultText);
}

std::string RecordPointsLine(const JudgeRecord& record) {
    return PointsLineText(record.verdict, record.points);
}

}  // namespace zelvan
