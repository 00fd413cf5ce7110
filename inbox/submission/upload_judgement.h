#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analysis/recording_analysis.h"
// The judged record and its verdict words are the batch's; the inbox keeps and ranks the same
// record so that its standings are the batch's.
#include "standings/judge_record.h"

namespace zelvan::inbox {

// Judges an upload's bytes in memory with the window's analysis. `fileName` is the name that
// the browser sent with the file (UTF-8), or empty when a tool sent the bytes alone: a name
// must hold ".rec" or ".REC", as the window asks of a path, or the upload is refused.
RecordingAnalysis JudgeUpload(std::string_view fileName, std::span<const std::byte> bytes);

// The record kept of a judged recording; `path` is where the export puts it.
JudgeRecord RecordOf(const RecordingAnalysis& analysis, std::string_view path);

// The verdict for its stable word, or nothing for a word that is none.
std::optional<Verdict> VerdictFromWord(std::string_view word);

// The place in an export, and in the standings, of `player`'s recording with this content:
// recordings/<player>/<sha256>.rec, as zelvan-judge names it when it ranks the export's
// recordings/ folder.
std::string ExportPath(std::string_view player, std::string_view sha256);

}  // namespace zelvan::inbox
