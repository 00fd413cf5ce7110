#include "analysis/analyze_replay.h"

#include "analysis/analysis_lines.h"
#include "analysis/recording_analysis.h"

namespace zelvan {
namespace {

std::u16string& FieldOf(AnalysisReport& report, ReportLine line) {
    switch (line) {
        case ReportLine::level:
            return report.levelLine;
        case ReportLine::time:
            return report.timeLine;
        case ReportLine::points:
            break;
    }
    return report.pointsLine;
}

std::u16string LineOf(ReportLine line, const RecordingAnalysis& analysis,
                      const CodePage& codePage) {
    switch (line) {
        case ReportLine::level:
            return LevelLine(analysis, codePage);
        case ReportLine::time:
            return TimeLine(analysis, codePage);
        case ReportLine::points:
            break;
    }
    return PointsLine(analysis, codePage);
}

}  // namespace

AnalysisReport AnalyzeReplay(std::u16string_view path, const CodePage& codePage,
                             const LineSink& sink) {
    AnalysisReport report;
    // Each line is written the moment the analysis has decided it, so a window shows the level
    // while the recording is still being read for its result.
    AnalyzeRecording(path, codePage, [&](ReportLine line, const RecordingAnalysis& analysis) {
        std::u16string& field = FieldOf(report, line);
        field = LineOf(line, analysis, codePage);
        if (sink) {
            sink(line, field);
        }
    });
    return report;
}

}  // namespace zelvan
