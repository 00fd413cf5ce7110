#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "analysis/analysis_report.h"
#include "platform/code_page.h"

namespace zelvan {

// Called once per line, in the order level, time, points, as soon as that line is final.
using LineSink = std::function<void(ReportLine line, const std::u16string& text)>;

// Judges the recording at `path` (the edit box's text, unchanged) and returns its three lines,
// written from AnalyzeRecording's value. Never throws on its own account: a refused path, an
// unreadable file and a failed verdict are all texts on the lines.
AnalysisReport AnalyzeReplay(std::u16string_view path, const CodePage& codePage,
                             const LineSink& sink = {});

}  // namespace zelvan
