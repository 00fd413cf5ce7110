#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "analysis/analysis_report.h"
#include "platform/code_page.h"

namespace zelvan {

// Called once per line, in the order level, time, points, as soon as that line is final.
using LineSink = std::function<void(ReportLine line, const std::u16string& text)>;

// Judges the recording at `path` (the edit box's text, unchanged) and returns its three lines.
// Never throws on its own account: a refused path, an unreadable file and a failed verdict are
// all texts on the lines. The file is opened read-only, twice for an accepted path and a third
// time only when both verdicts pass.
AnalysisReport AnalyzeReplay(std::u16string_view path, const CodePage& codePage,
                             const LineSink& sink = {});

}  // namespace zelvan
