#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/analysis_report.h"
#include "platform/byte_source.h"
#include "platform/code_page.h"
#include "results/run_result.h"

namespace zelvan {

// Whether a path is judged at all: a file (not a folder) must exist at it, and the path must
// hold ".rec" or ".REC". Nothing is read from a refused path.
enum class Acceptance { accepted, noFile, noRecordingMark };

// How an analysis ended: the path refused, the level verdict failed, the time verdict failed
// (asked only when the level passed), or the run scored.
enum class Verdict { scored, refused, wrongLevel, timeOutsideWindow };

// Tallies index arrays of this size by the verdict: a new verdict goes last, and is counted here.
inline constexpr std::size_t kVerdictCount = 4;
static_assert(static_cast<std::size_t>(Verdict::timeOutsideWindow) + 1 == kVerdictCount,
              "kVerdictCount counts every verdict, the last one last");

// Whether one reading of the recording could open the file. Each reading opens it by itself,
// so a file removed or locked in between can open for one and not for the next.
enum class Opening { notTried, opened, failed };

// What one analysis found. The window's lines and the judge's columns are each written from
// this value, so a change to a display text changes that display alone.
struct RecordingAnalysis {
    Acceptance acceptance = Acceptance::noFile;
    Verdict verdict = Verdict::refused;
    // The three readings, in the order they run: the level name and the result for every
    // accepted path, the points only when both verdicts pass.
    Opening levelNameOpening = Opening::notTried;
    Opening resultOpening = Opening::notTried;
    Opening pointsOpening = Opening::notTried;
    // What the readers gave; a reading that could not open the file gives an empty name, the
    // empty result or a score of 0, as for a file that holds them. Empty for a refused path.
    std::u16string levelName;
    RunResult result;
    // The score, only when the run scored.
    std::optional<std::uint32_t> points;
};

// An accepted path that some reading could not open: removed, locked or unreadable after the
// existence test.
bool CouldNotOpen(const RecordingAnalysis& analysis);

// Told as the part of the analysis that decides `line` is final: the level name before the
// result is read, the result before the verdicts, the verdict and points last. What `analysis`
// holds for that line and the ones before it no longer changes.
using AnalysisProgress = std::function<void(ReportLine line, const RecordingAnalysis& analysis)>;

// Judges the recording at `path` (the path text, unchanged). Never throws on its own account.
// The file is opened read-only, twice for an accepted path and a third time only when both
// verdicts pass.
RecordingAnalysis AnalyzeRecording(std::u16string_view path, const CodePage& codePage,
                                   const AnalysisProgress& progress = {});

// What the analysis gives for an accepted recording that none of its readings could open: the
// lines the window shows for a file that is there but cannot be read.
RecordingAnalysis AnalyzeUnopenedRecording(const CodePage& codePage);

// Whether a path text holds ".rec" or ".REC", as the acceptance asks (case-sensitive, anywhere).
bool HoldsRecordingMark(std::u16string_view path, const CodePage& codePage);

// Judges the recording that `source` holds: a file opened once (see ReadOnlyFile), or bytes held
// in memory (MemoryByteSource). Every reading starts over from the first byte of this one
// source, so all three lines come from one file, whatever happens to its name meanwhile. No path
// is looked at: the recording counts as accepted, since whoever opened it has made sure that it
// is a regular file and that its name holds the mark. The same rules as AnalyzeRecording
// otherwise, with the same lines for the same bytes; every opening is `opened`, the points'
// only when both verdicts pass. Never throws on its own account.
RecordingAnalysis AnalyzeRecordingFrom(RewindableSource& source, const CodePage& codePage,
                                       const AnalysisProgress& progress = {});

}  // namespace zelvan
