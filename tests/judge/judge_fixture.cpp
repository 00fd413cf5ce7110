#include "tests/judge/judge_fixture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "judge/collect_recordings.h"
#include "tests/support/child_process.h"
#include "tests/support/recording_bytes.h"
#include "tests/support/temp_dir.h"

namespace zelvan::judge_test {

namespace fs = std::filesystem;

std::string RecordingBytes(std::string_view level, const std::vector<Event>& events,
                           unsigned char scoreByte) {
    testing::RecordingPlan plan;
    plan.levelName = std::string(level);
    plan.frameCount = 1;
    for (const Event& event : events) {
        plan.events.push_back({event.time, event.type});
    }
    const std::vector<unsigned char> layout = testing::RecordingBytes(plan);
    std::string bytes(layout.begin(), layout.end());
    bytes[60] = static_cast<char>(scoreByte);  // inside the frame area, read by nothing else
    if (bytes.size() < 90) {
        bytes.resize(90, '\0');
    }
    return bytes;
}

namespace {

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

TempFolder::TempFolder() : path_(PathBytes(testing::MakeFreshFolder("zelvan-judge-").native())) {}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Give back any permission a test took away, or removal would stop there.
    for (auto it = fs::recursive_directory_iterator(testing::Utf8Path(path_), ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(testing::Utf8Path(path_), ignored);
}

void TempFolder::write(const std::string& relative, std::string_view bytes) const {
    const fs::path target = testing::Utf8Path(path_) / testing::Utf8Path(relative);
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempFolder::makeFolder(const std::string& relative) const {
    fs::create_directories(testing::Utf8Path(path_) / testing::Utf8Path(relative));
}

// Where the system makes no symbolic links (Wine; Windows without the privilege), a link to a
// file becomes a copy, which a walk judges alike, and a link to a folder is left out: nothing
// on such a system could lead a walk into one.
void TempFolder::makeLink(const std::string& relative, const std::string& target) const {
    const fs::path link = testing::Utf8Path(path_) / testing::Utf8Path(relative);
    std::error_code error;
    fs::create_symlink(testing::Utf8Path(target), link, error);
    if (!error) {
        return;
    }
#ifdef _WIN32
    const fs::path resolved = link.parent_path() / testing::Utf8Path(target);
    if (fs::is_regular_file(resolved)) {
        fs::copy_file(resolved, link);
    }
#else
    throw fs::filesystem_error("cannot make a link", link, error);
#endif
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
