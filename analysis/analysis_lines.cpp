#include "analysis/analysis_lines.h"

#include "analysis/analysis_texts.h"

namespace zelvan {

std::u16string LevelLine(const RecordingAnalysis& analysis, const CodePage& codePage) {
    // The name is widened already, from the recording's own bytes: it is not narrowed again,
    // which a code page without all of its characters would not survive.
    return codePage.widen(texts::kLevelPrefix) + analysis.levelName;
}

std::u16string TimeLine(const RecordingAnalysis& analysis, const CodePage& codePage) {
    return codePage.widen(TimeLineText(ResultText(analysis)));
}

std::u16string PointsLine(const RecordingAnalysis& analysis, const CodePage& codePage) {
    return codePage.widen(PointsLineText(analysis.verdict, analysis.points));
}

std::string ResultText(const RecordingAnalysis& analysis) {
    if (analysis.acceptance != Acceptance::accepted) {
        return {};
    }
    return analysis.result.toText();
}

std::string LevelLineText(std::string_view levelName) {
    std::string line(texts::kLevelPrefix);
    line += levelName;
    return line;
}

std::string TimeLineText(std::string_view resultText) {
    std::string line(texts::kTimePrefix);
    line += resultText;
    return line;
}

std::string PointsLineText(Verdict verdict, std::optional<std::uint32_t> points) {
    std::string line(texts::kPointsPrefix);
    line += PointsLineAfterPrefix(verdict, points);
    return line;
}

std::string PointsLineAfterPrefix(Verdict verdict, std::optional<std::uint32_t> points) {
    // The error texts are whole lines, written with the prefix that every Points line has.
    static_assert(texts::kWrongLevelLine.starts_with(texts::kPointsPrefix));
    static_assert(texts::kTimeWindowLine.starts_with(texts::kPointsPrefix));
    switch (verdict) {
        case Verdict::scored:
            return points ? RunResult::numberText(*points) : std::string();
        case Verdict::wrongLevel:
            return std::string(texts::kWrongLevelLine.substr(texts::kPointsPrefix.size()));
        case Verdict::timeOutsideWindow:
            return std::string(texts::kTimeWindowLine.substr(texts::kPointsPrefix.size()));
        case Verdict::refused:
            break;
    }
    return {};
}

}  // namespace zelvan
