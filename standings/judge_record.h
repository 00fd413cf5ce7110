#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/recording_analysis.h"
#include "platform/code_page.h"
#include "platform/sha256.h"

namespace zelvan {

// The stable word for a verdict in the machine-readable formats: "scored", "refused",
// "wrong level", "time outside window". Scripts match on these, so they never change.
std::string_view VerdictWord(Verdict verdict);

// One judged recording, compact: a batch ranked as a whole keeps every record until the end,
// so a record holds the values only, never a file's contents or the lines built from them.
// Texts are UTF-8 as the analysis gave them; escaping is the output's business.
//
// The texts take their memory from the resource the record is made with. A ranked batch gives
// one pool to all its records: a small text that outlives the readers' large buffers would
// otherwise be placed in the hole that a freed buffer left, so that the next buffer no longer
// fits there, and the heap would grow by about a file's worth for every record kept.
struct JudgeRecord {
    explicit JudgeRecord(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : path(memory), level(memory), resultText(memory) {}

    std::pmr::string path;
    // The parts of the three lines after their prefixes: the level name, and the result's
    // display text with its padding (the analysis's ResultText). Both empty for a refused
    // path.
    std::pmr::string level;
    std::pmr::string resultText;
    // The result's numbers: the finish time in hundredths of a second when it is a time, the
    // count when it is an apple count; the score only when scored.
    std::optional<std::uint64_t> hundredths;
    std::optional<std::uint32_t> apples;
    std::optional<std::uint32_t> points;
    Verdict verdict = Verdict::refused;
    // The SHA-256 of the recording's bytes, when it was asked for and the file was read: none
    // for a refused path or a file that could not be opened.
    std::optional<Sha256Digest> sha256;
    // The position in which it was judged: the last key of the standings, which makes their
    // order total even when one path is named twice.
    std::size_t sequence = 0;
};

// `utf8` narrows the level name; any code page that yields UTF-8 will do.
JudgeRecord MakeJudgeRecord(std::string_view path, const RecordingAnalysis& analysis,
                            const CodePage& utf8, std::size_t sequence = 0,
                            std::pmr::memory_resource* memory = std::pmr::get_default_resource());

// The result's display text without its padding blanks: "0:15,49", "1 apple", or empty.
std::string_view ResultWithoutPadding(const JudgeRecord& record);

// The three lines as the window shows them, written from the record by the analysis's rules.
std::string RecordLevelLine(const JudgeRecord& record);
std::string RecordTimeLine(const JudgeRecord& record);
std::string RecordPointsLine(const JudgeRecord& record);

}  // namespace zelvan
