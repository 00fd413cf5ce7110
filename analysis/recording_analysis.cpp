#include "analysis/recording_analysis.h"

#include "analysis/analysis_lines.h"
#include "analysis/analysis_texts.h"
#include "platform/file_exists.h"
#include "recording/compute_points.h"
#include "recording/read_finish_result.h"
#include "recording/read_level_name.h"

namespace zelvan {
namespace {

// The existence test runs first so that nothing is searched for a path that names no file.
Acceptance Accept(std::u16string_view path, const CodePage& codePage) {
    if (!FileExists(path)) {
        return Acceptance::noFile;
    }
    return HoldsRecordingMark(path, codePage) ? Acceptance::accepted : Acceptance::noRecordingMark;
}

// A run earns points only inside the window; the empty result is unordered against both bounds
// and so passes, while an apple count ranks after every time and fails.
bool IsInsideTimeWindow(const RunResult& result) {
    const RunResult lower = RunResult::fromText(texts::kLowerBoundText);
    const RunResult upper = RunResult::fromText(texts::kUpperBoundText);
    return !RunResult::lessThan(result, lower) && !RunResult::lessThan(upper, result);
}

template <typename Value>
Opening OpeningOf(const FileReading<Value>& reading) {
    return reading.opened ? Opening::opened : Opening::failed;
}

// The three readings of a path, each opening the file by itself.
class PathReadings {
  public:
    PathReadings(std::u16string_view path, const CodePage& codePage)
        : path_(path), codePage_(codePage) {}

    FileReading<std::u16string> levelName() const { return TryReadLevelName(path_, codePage_); }
    FileReading<RunResult> result() const { return TryReadFinishResult(path_); }
    FileReading<std::uint32_t> points() const { return TryComputePoints(path_); }

  private:
    std::u16string_view path_;
    const CodePage& codePage_;
};

// The three readings of one source, each from its first byte.
class SourceReadings {
  public:
    SourceReadings(RewindableSource& source, const CodePage& codePage)
        : source_(source), codePage_(codePage) {}

    FileReading<std::u16string> levelName() const {
        source_.rewind();
        return {ReadLevelNameFrom(source_, codePage_), true};
    }
    FileReading<RunResult> result() const {
        source_.rewind();
        return {ReadFinishResultFrom(source_), true};
    }
    FileReading<std::uint32_t> points() const {
        source_.rewind();
        return {ScoreRecording(source_), true};
    }

  private:
    RewindableSource& source_;
    const CodePage& codePage_;
};

// Readings that find no file to open.
struct NoReadings {
    FileReading<std::u16string> levelName() const { return {}; }
    FileReading<RunResult> result() const { return {}; }
    FileReading<std::uint32_t> points() const { return {}; }
};

// The steps after acceptance, in the order the rules give them.
template <typename Readings>
void JudgeAccepted(const Readings& readings, const CodePage& codePage, RecordingAnalysis& analysis,
                   const AnalysisProgress& progress) {
    const auto tell = [&](ReportLine line) {
        if (progress) {
            progress(line, analysis);
        }
    };

    FileReading<std::u16string> levelName = readings.levelName();
    analysis.levelName = std::move(levelName.value);
    analysis.levelNameOpening = OpeningOf(levelName);
    tell(ReportLine::level);

    // The result is read and shown for every accepted path, before and whatever the verdicts.
    const FileReading<RunResult> result = readings.result();
    analysis.result = result.value;
    analysis.resultOpening = OpeningOf(result);
    tell(ReportLine::time);

    // The rule compares the Level line as shown, not the name alone.
    if (LevelLine(analysis, codePage) != codePage.widen(texts::kExpectedLevelLine)) {
        analysis.verdict = Verdict::wrongLevel;
    } else if (!IsInsideTimeWindow(analysis.result)) {
        analysis.verdict = Verdict::timeOutsideWindow;
    } else {
        const FileReading<std::uint32_t> points = readings.points();
        analysis.verdict = Verdict::scored;
        analysis.points = points.value;
        analysis.pointsOpening = OpeningOf(points);
    }
    tell(ReportLine::points);
}

}  // namespace

bool CouldNotOpen(const RecordingAnalysis& analysis) {
    return analysis.levelNameOpening == Opening::failed ||
           analysis.resultOpening == Opening::failed || analysis.pointsOpening == Opening::failed;
}

RecordingAnalysis AnalyzeRecording(std::u16string_view path, const CodePage& codePage,
                                   const AnalysisProgress& progress) {
    RecordingAnalysis analysis;
    analysis.acceptance = Accept(path, codePage);
    if (analysis.acceptance != Acceptance::accepted) {
        // Nothing is read: every line is final at once.
        for (const ReportLine line : {ReportLine::level, ReportLine::time, ReportLine::points}) {
            if (progress) {
                progress(line, analysis);
            }
        }
        return analysis;
    }
    JudgeAccepted(PathReadings(path, codePage), codePage, analysis, progress);
    return analysis;
}

RecordingAnalysis AnalyzeUnopenedRecording(const CodePage& codePage) {
    RecordingAnalysis analysis;
    analysis.acceptance = Acceptance::accepted;
    JudgeAccepted(NoReadings{}, codePage, analysis, {});
    return analysis;
}

bool HoldsRecordingMark(std::u16string_view path, const CodePage& codePage) {
    return path.find(codePage.widen(texts::kRecMark)) != path.npos ||
           path.find(codePage.widen(texts::kRecMarkUpper)) != path.npos;
}

RecordingAnalysis AnalyzeRecordingFrom(RewindableSource& source, const CodePage& codePage,
                                       const AnalysisProgress& progress) {
    RecordingAnalysis analysis;
    analysis.acceptance = Acceptance::accepted;
    JudgeAccepted(SourceReadings(source, codePage), codePage, analysis, progress);
    return analysis;
}

}  // namespace zelvan
