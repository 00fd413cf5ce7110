#include "tests/judge/judge_fixture.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/support/recording_bytes.h"

namespace zelvan::judge_test {
namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string RecordingBytes(std::string_view level, const std::vector<Event>& events,
                           unsigned char scoreByte) {
    testing::RecordingSpec spec;
    spec.levelName = std::string(level);
    spec.frameCount = 1;
    for (const Event& event : events) {
        spec.events.push_back({event.time, event.type});
    }
    const std::vector<unsigned char> layout = testing::RecordingBytes(spec);
    std::string bytes(layout.begin(), layout.end());
    bytes[60] = static_cast<char>(scoreByte);  // inside the frame area, read by nothing else
    if (bytes.size() < 90) {
        bytes.resize(90, '\0');
    }
    return bytes;
}

TempFolder::TempFolder() {
    std::string pattern = ::testing::TempDir() + "zelvan-judge-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Give back any permission a test took away, or removal would stop there.
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& relative, std::string_view bytes) const {
    const fs::path target = fs::path(path_) / relative;
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempFolder::makeFolder(const std::string& relative) const {
    fs::create_directories(fs::path(path_) / relative);
}

void TempFolder::makeLink(const std::string& relative, const std::string& target) const {
    fs::create_symlink(target, fs::path(path_) / relative);
}

ProcessResult RunJudgeProcess(const std::vector<std::string>& arguments,
                              const std::string& workingFolder, const std::string& givenOutPath) {
    const TempFolder capture;
    const std::string outPath = givenOutPath.empty() ? capture.path() + "/out" : givenOutPath;
    const std::string errPath = capture.path() + "/err";

    std::vector<std::string> argv{ZELVAN_JUDGE_EXE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argvPointers;
    for (std::string& argument : argv) {
        argvPointers.push_back(argument.data());
    }
    argvPointers.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(workingFolder.c_str()) != 0) {
            _exit(127);
        }
        execv(argvPointers[0], argvPointers.data());
        _exit(127);
    }
    ProcessResult result;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return result;
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (givenOutPath.empty()) {
        result.out = ReadWhole(outPath);
    }
    result.err = ReadWhole(errPath);
    return result;
}

}  // namespace zelvan::judge_test
