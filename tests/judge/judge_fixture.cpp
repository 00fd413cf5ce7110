/*
 * Gives the judge tests their recordings, path spellings, link probe and child process runs.
 * Native and NativeEscaped share one replacement loop and differ only in the text put for each
 * slash. No state is kept between calls; what lasts is in the caller's folder.
 */
#include "tests/judge/judge_fixture.h"

#include <filesystem>

#include "tests/support/child_process.h"

namespace zelvan::judge_test {

std::string RecordingBytes(std::string_view level,
                           const std::vector<testing::RecordingEvent>& events,
                           unsigned char scoreByte) {
    const std::vector<unsigned char> layout = testing::RecordingBytes(
        {.levelName = std::string(level), .frameCount = 1, .events = events});
    std::string bytes(layout.begin(), layout.end());
    // Written before the padding below, so the layout must already be longer than 60 bytes.
    bytes[60] = static_cast<char>(scoreByte);  // inside the frame area, read by nothing else
    // Resizing only when short keeps a recording of more than 90 bytes, such as one with many
    // events, from being cut.
    if (bytes.size() < 90) {
        bytes.resize(90, '\0');
    }
    return bytes;
}

namespace {

// On Windows "a/b" with a two-backslash separator grows from three characters to four; elsewhere
// the separator goes unused.
std::string WithSeparator([[maybe_unused]] std::string_view text,
                          [[maybe_unused]] std::string_view separator) {
#ifdef _WIN32
    std::string out;
    for (const char c : text) {
        if (c == '/') {
            out += separator;
        } else {
            out += c;
        }
    }
    return out;
#else
    return std::string(text);
#endif
}

}  // namespace

std::string Native(std::string_view text) {
    return WithSeparator(text, "\\");
}

std::string NativeEscaped(std::string_view text) {
    return WithSeparator(text, "\\\\");
}

bool LinksWork(const testing::TempDir& temp) {
    temp.makeLink("link-probe", "nothing");
    // symlink_status looks at the link itself, so its missing target does not matter, and a link
    // that was not made gives false.
    return std::filesystem::is_symlink(
        std::filesystem::symlink_status(testing::Utf8Path(temp.utf8Path() + "/link-probe")));
}

ProcessResult RunJudgeProcess(const std::vector<std::string>& arguments,
                              const std::string& workingFolder, const std::string& outPath) {
    testing::ChildCommand command{.program = ZELVAN_JUDGE_EXE,
                                  .arguments = arguments,
                                  .workingFolder = testing::Utf8Path(workingFolder)};
    if (!outPath.empty()) {
        command.output = testing::ChildOutput::toFile;
        command.outputFile = testing::Utf8Path(outPath);
    }
    const testing::ChildResult result = testing::RunProgram(command);
    return {result.exitCode, result.out, result.err};
}

}  // namespace zelvan::judge_test
