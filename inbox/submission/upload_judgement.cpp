/*
 * Connects uploads to the shared analysis: bytes become an analysis, the analysis a record, and a
 * stored verdict word a verdict again. Judging and recording use the same UTF-8 code page, so
 * level names are read and written alike.
 */
#include "inbox/submission/upload_judgement.h"

#include <array>

#include "platform/byte_source.h"
#include "platform/code_page.h"

namespace zelvan::inbox {

RecordingAnalysis JudgeUpload(std::string_view fileName, std::span<const std::byte> bytes) {
    // Level names are read as UTF-8, as the batch reads them on Linux.
    const Utf8CodePage utf8;
    if (!fileName.empty() && !HoldsRecordingMark(utf8.widen(fileName), utf8)) {
        RecordingAnalysis refused;
        refused.acceptance = Acceptance::noRecordingMark;
        return refused;
    }
    MemoryByteSource source(bytes);
    return AnalyzeRecordingFrom(source, utf8);
}

JudgeRecord RecordOf(const RecordingAnalysis& analysis, std::string_view path) {
    const Utf8CodePage utf8;
    return MakeJudgeRecord(path, analysis, utf8);
}

std::optional<Verdict> VerdictFromWord(std::string_view word) {
    // A new verdict must be listed here as well, or its stored word finds no match.
    static constexpr std::array<Verdict, kVerdictCount> kVerdicts{
        Verdict::scored, Verdict::refused, Verdict::wrongLevel, Verdict::timeOutsideWindow};
    for (const Verdict verdict : kVerdicts) {
        if (VerdictWord(verdict) == word) {
            return verdict;
        }
    }
    return std::nullopt;
}

// The name goes in as it stands; a "/" in it would add a folder level, which WhyPlayerNameRefused
// rules out beforehand.
std::string ExportPath(std::string_view player, std::string_view sha256) {
    std::string path = "recordings/";
    path += player;
    path += '/';
    path += sha256;
    path += ".rec";
    return path;
}

}  // namespace zelvan::inbox
