#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/recording_analysis.h"
#include "platform/code_page.h"

namespace zelvan {

// The three lines of an analysis as the window shows them, widened with `codePage`.
std::u16string LevelLine(const RecordingAnalysis& analysis, const CodePage& codePage);
std::u16string TimeLine(const RecordingAnalysis& analysis, const CodePage& codePage);
std::u16string PointsLine(const RecordingAnalysis& analysis, const CodePage& codePage);

// The result's display text as the Time line shows it after its prefix, padding included:
// nothing for a refused path.
std::string ResultText(const RecordingAnalysis& analysis);

// The same lines as 8-bit text, from the values that a compact copy of the analysis keeps: the
// level name in any encoding that shares ASCII, ResultText, and the verdict with the score.
std::string LevelLineText(std::string_view levelName);
std::string TimeLineText(std::string_view resultText);
std::string PointsLineText(Verdict verdict, std::optional<std::uint32_t> points);

// The Points line after its prefix: the score, the failed verdict's error, or nothing.
std::string PointsLineAfterPrefix(Verdict verdict, std::optional<std::uint32_t> points);

}  // namespace zelvan
