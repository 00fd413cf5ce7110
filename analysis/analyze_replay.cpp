#include "analysis/analyze_replay.h"

#include "analysis/analysis_texts.h"
#include "platform/file_exists.h"
#include "recording/compute_points.h"
#include "recording/read_finish_result.h"
#include "recording/read_level_name.h"
#include "results/run_result.h"

namespace zelvan {
namespace {

// The existence test runs first so that nothing is searched for a path that names no file.
bool IsAccepted(std::u16string_view path, const CodePage& codePage) {
    return FileExists(path) && (path.find(codePage.widen(texts::kRecMark)) != path.npos ||
                                path.find(codePage.widen(texts::kRecMarkUpper)) != path.npos);
}

// A run earns points only inside the window; the empty result is unordered against both bounds
// and so passes, while an apple count ranks after every time and fails.
bool IsInsideTimeWindow(const RunResult& result) {
    const RunResult lower = RunResult::fromText(texts::kLowerBoundText);
    const RunResult upper = RunResult::fromText(texts::kUpperBoundText);
    return !RunResult::lessThan(result, lower) && !RunResult::lessThan(upper, result);
}

// Fills the report's lines and hands each to the sink the moment it is final, so a window
// shows the level while the recording is still being read for its result.
class LineWriter {
  public:
    LineWriter(const CodePage& codePage, const LineSink& sink) : codePage_(codePage), sink_(sink) {}

    void write(ReportLine line, std::u16string text) {
        std::u16string& field = line == ReportLine::level  ? report_.levelLine
                                : line == ReportLine::time ? report_.timeLine
                                                           : report_.pointsLine;
        field = std::move(text);
        if (sink_) {
            sink_(line, field);
        }
    }
    void write(ReportLine line, std::string_view text8) { write(line, codePage_.widen(text8)); }

    const AnalysisReport& report() const { return report_; }

  private:
    const CodePage& codePage_;
    const LineSink& sink_;
    AnalysisReport report_;
};

}  // namespace

AnalysisReport AnalyzeReplay(std::u16string_view path, const CodePage& codePage,
                             const LineSink& sink) {
    LineWriter lines(codePage, sink);
    if (!IsAccepted(path, codePage)) {
        lines.write(ReportLine::level, texts::kLevelPrefix);
        lines.write(ReportLine::time, texts::kTimePrefix);
        lines.write(ReportLine::points, texts::kPointsPrefix);
        return lines.report();
    }

    lines.write(ReportLine::level,
                codePage.widen(texts::kLevelPrefix) + ReadLevelName(path, codePage));

    // The result is read and shown for every accepted path, before and whatever the verdicts.
    const RunResult result = ReadFinishResult(path);
    lines.write(ReportLine::time,
                codePage.widen(texts::kTimePrefix) + codePage.widen(result.toText()));

    if (lines.report().levelLine != codePage.widen(texts::kExpectedLevelLine)) {
        lines.write(ReportLine::points, texts::kWrongLevelLine);
        return lines.report();
    }
    if (!IsInsideTimeWindow(result)) {
        lines.write(ReportLine::points, texts::kTimeWindowLine);
        return lines.report();
    }
    lines.write(ReportLine::points, codePage.widen(texts::kPointsPrefix) + ComputePoints(path));
    return lines.report();
}

}  // namespace zelvan
