// The whole analysis on real files and on any path text. The first byte chooses:
//   even: the rest is a recording, written to run.rec (and, by the second byte, followed by a
//         hole of up to 960 KiB); its lines must be the ones the readers give for the same bytes
//         in memory.
//   odd:  the rest is a path text of UTF-16 code units (lone surrogates, zero characters, any
//         length) inside a folder that holds run.rec; whatever it names, the three lines must
//         come out in their forms, and a refused path gives exactly the refusal lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "analysis/analyze_replay.h"
#include "platform/byte_source.h"
#include "platform/code_page.h"
#include "recording/compute_points.h"
#include "recording/read_finish_result.h"
#include "recording/read_level_name.h"
#include "tests/support/temp_dir.h"

namespace {

using zelvan::AnalysisReport;

bool StartsWith(const std::u16string& text, std::u16string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The lines the analysis must give for a file holding `bytes`, from the readers on memory.
AnalysisReport ExpectedLines(std::span<const std::byte> bytes, const zelvan::CodePage& codePage) {
    zelvan::MemoryByteSource forName(bytes);
    zelvan::MemoryByteSource forResult(bytes);
    zelvan::MemoryByteSource forPoints(bytes);
    const std::u16string level = u"Level: " + zelvan::ReadLevelNameFrom(forName, codePage);
    const zelvan::RunResult result = zelvan::ReadFinishResultFrom(forResult);
    const std::u16string time = u"Time: " + codePage.widen(result.toText());
    if (level != u"Level: QWQUU001.LEV") {
        return {level, time, u"Points: ERROR: WRONG LEVEL! NO POINTS!"};
    }
    const zelvan::RunResult lower = zelvan::RunResult::fromText("10:00");
    const zelvan::RunResult upper = zelvan::RunResult::fromText("20:00");
    if (zelvan::RunResult::lessThan(result, lower) || zelvan::RunResult::lessThan(upper, result)) {
        return {level, time,
                u"Points: ERROR: Time has to be between 10 and 20 seconds! NO POINTS!"};
    }
    const std::uint32_t score = zelvan::ScoreRecording(forPoints);
    return {level, time, u"Points: " + codePage.widen(std::to_string(score))};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    static const zelvan::testing::TempDir dir;
    const zelvan::Utf8CodePage codePage;
    const std::u16string folder = zelvan::testing::Utf16Path(dir.path()) + u"/";
    const std::span<const std::byte> rest(reinterpret_cast<const std::byte*>(data + 2), size - 2);

    if (data[0] % 2 == 0) {
        const std::size_t holeSize = std::size_t{data[1]} % 16 * 64 * 1024;
        const auto path = dir.write("run.rec", rest);
        std::vector<std::byte> bytes(rest.begin(), rest.end());
        if (holeSize != 0) {
            std::filesystem::resize_file(path, rest.size() + holeSize);
            bytes.resize(rest.size() + holeSize);
        }
        const AnalysisReport report = zelvan::AnalyzeReplay(folder + u"run.rec", codePage);
        if (report != ExpectedLines(bytes, codePage)) {
            std::abort();
        }
        return 0;
    }

    std::u16string path = folder;
    for (std::size_t i = 1; i + 1 < size; i += 2) {
        path += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    }
    const AnalysisReport report = zelvan::AnalyzeReplay(path, codePage);
    const bool refused = report.levelLine == u"Level: " && report.timeLine == u"Time: " &&
                         report.pointsLine == u"Points: ";
    if (!refused &&
        (!StartsWith(report.levelLine, u"Level: ") || !StartsWith(report.timeLine, u"Time: ") ||
         !StartsWith(report.pointsLine, u"Points: "))) {
        std::abort();
    }
    return 0;
}
