#pragma once

#include <string>

namespace zelvan {

// The three display lines of one analysis. Every analysis sets all three.
struct AnalysisReport {
    std::u16string levelLine;
    std::u16string timeLine;
    std::u16string pointsLine;

    friend bool operator==(const AnalysisReport&, const AnalysisReport&) = default;
};

// Which line a sink call delivers.
enum class ReportLine { level, time, points };

}  // namespace zelvan
