#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analysis/analysis_report.h"
#include "platform/code_page.h"

namespace zelvan {

// What the analysis decided about one recording, read back from its Points line.
enum class Verdict { scored, refused, wrongLevel, timeOutsideWindow };

// The stable word for a verdict in the machine-readable formats: "scored", "refused",
// "wrong level", "time outside window". Scripts match on these, so they never change.
std::string_view VerdictWord(Verdict verdict);

// One judged recording, its texts already UTF-8 for output.
struct JudgeRecord {
    std::string path;
    // The three lines exactly as the window shows them.
    std::string levelLine;
    std::string timeLine;
    std::string pointsLine;
    // The parts after the line prefixes: the level name, the result text without its padding
    // blanks, and the score, which only a scored recording has.
    std::string level;
    std::string result;
    std::optional<unsigned> points;
    Verdict verdict = Verdict::refused;
};

// `utf8` narrows the report's UTF-16 lines; any code page that yields UTF-8 will do.
JudgeRecord MakeJudgeRecord(std::string path, const AnalysisReport& report, const CodePage& utf8);

}  // namespace zelvan
