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
    switch (verdict) {
        case Verdict::scored: {
            std::string line(texts::kPointsPrefix);
            if (points) {
                line += RunResult::numberText(*points);
            }
            return line;
        }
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
