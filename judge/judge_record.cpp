#include "judge/judge_record.h"

#include <charconv>
#include <utility>

#include "analysis/analysis_texts.h"

namespace zelvan {
namespace {

std::string_view AfterPrefix(std::string_view line, std::string_view prefix) {
    if (line.substr(0, prefix.size()) == prefix) {
        line.remove_prefix(prefix.size());
    }
    return line;
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<unsigned> ParseScore(std::string_view text) {
    unsigned value = 0;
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

JudgeRecord MakeJudgeRecord(std::string path, const AnalysisReport& report, const CodePage& utf8) {
    JudgeRecord record;
    record.path = std::move(path);
    record.levelLine = utf8.narrow(report.levelLine);
    record.timeLine = utf8.narrow(report.timeLine);
    record.pointsLine = utf8.narrow(report.pointsLine);
    record.level = AfterPrefix(record.levelLine, texts::kLevelPrefix);
    record.result = TrimBlanks(AfterPrefix(record.timeLine, texts::kTimePrefix));

    // An accepted path always puts something after "Points: " (a score or an error text), so
    // the bare prefix is the one sign of a refusal that the report carries.
    if (record.pointsLine == texts::kWrongLevelLine) {
        record.verdict = Verdict::wrongLevel;
    } else if (record.pointsLine == texts::kTimeWindowLine) {
        record.verdict = Verdict::timeOutsideWindow;
    } else if (record.pointsLine == texts::kPointsPrefix) {
        record.verdict = Verdict::refused;
    } else {
        record.verdict = Verdict::scored;
        record.points = ParseScore(AfterPrefix(record.pointsLine, texts::kPointsPrefix));
    }
    return record;
}

}  // namespace zelvan
