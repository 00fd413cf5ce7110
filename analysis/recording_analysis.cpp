#include "analysis/recording_analysis.h"

#include "analysis/analysis_lines.h"
#include "analysis/analysis_texts.h"
#include "platform/file_exists.h"
#include "platform/read_only_file.h"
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
    const bool marked = path.find(codePage.widen(texts::kRecMark)) != path.npos ||
                        path.find(codePage.widen(texts::kRecMarkUpper)) != path.npos;
    return marked ? Acceptance::accepted : Acceptance::noRecordingMark;
}

// A run earns points only inside the window; the empty result is unordered against both bounds
// and so passes, while an apple count ranks after every time and fails.
bool IsInsideTimeWindow(const RunResult& result) {
    const RunResult lower = RunResult::fromText(texts::kLowerBoundText);
    const RunResult upper = RunResult::fromText(texts::kUpperBoundText);
    return !RunResult::lessThan(result, lower) && !RunResult::lessThan(upper, result);
}

// One reading from a source of its own, as OpenAndRead does for a path.
template <typename Read>
auto ReadFrom(const RecordingOpener& open, Read&& read)
    -> FileReading<std::invoke_result_t<Read&, ByteSource&>> {
    const std::unique_ptr<ByteSource> source = open();
    if (!source) {
        return {};
    }
    return {read(*source), true};
}

template <typename Value>
Opening OpeningOf(const FileReading<Value>& reading) {
    return reading.opened ? Opening::opened : Opening::failed;
}

}  // namespace

bool CouldNotOpen(const RecordingAnalysis& analysis) {
    return analysis.levelNameOpening == Opening::failed ||
           analysis.resultOpening == Opening::failed || analysis.pointsOpening == Opening::failed;
}

RecordingAnalysis AnalyzeRecording(std::u16string_view path, const CodePage& codePage,
                                   const AnalysisProgress& progress) {
    RecordingAnalysis analysis;
    const auto tell = [&](ReportLine line) {
        if (progress) {
            progress(line, analysis);
        }
    };

    analysis.acceptance = Accept(path, codePage);
    if (analysis.acceptance != Acceptance::accepted) {
        tell(ReportLine::level);
        tell(ReportLine::time);
        tell(ReportLine::points);
        return analysis;
    }
    return AnalyzeAcceptedRecording(
        [path]() -> std::unique_ptr<ByteSource> { return ReadOnlyFile::open(path); }, codePage,
        progress);
}

RecordingAnalysis AnalyzeAcceptedRecording(const RecordingOpener& open, const CodePage& codePage,
                                           const AnalysisProgress& progress) {
    RecordingAnalysis analysis;
    analysis.acceptance = Acceptance::accepted;
    const auto tell = [&](ReportLine line) {
        if (progress) {
            progress(line, analysis);
        }
    };

    FileReading<std::u16string> levelName =
        ReadFrom(open, [&](ByteSource& source) { return ReadLevelNameFrom(source, codePage); });
    analysis.levelName = std::move(levelName.value);
    analysis.levelNameOpening = OpeningOf(levelName);
    tell(ReportLine::level);

    // The result is read and shown for every accepted path, before and whatever the verdicts.
    const FileReading<RunResult> result =
        ReadFrom(open, [](ByteSource& source) { return ReadFinishResultFrom(source); });
    analysis.result = result.value;
    analysis.resultOpening = OpeningOf(result);
    tell(ReportLine::time);

    // The rule compares the Level line as shown, not the name alone.
    if (LevelLine(analysis, codePage) != codePage.widen(texts::kExpectedLevelLine)) {
        analysis.verdict = Verdict::wrongLevel;
    } else if (!IsInsideTimeWindow(analysis.result)) {
        analysis.verdict = Verdict::timeOutsideWindow;
    } else {
        const FileReading<std::uint32_t> points =
            ReadFrom(open, [](ByteSource& source) { return ScoreRecording(source); });
        analysis.verdict = Verdict::scored;
        analysis.points = points.value;
        analysis.pointsOpening = OpeningOf(points);
    }
    tell(ReportLine::points);
    return analysis;
}

}  // namespace zelvan
