/*
 * Runs a program by fork and exec with its output and error streams sent to files, then reads
 * those files once the child has exited. Because files stand in for pipes, a child that writes a
 * lot cannot block while the parent sits in the wait. Everything that allocates is prepared before
 * the fork, so the child only opens, redirects and executes.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "tests/support/build_emulator.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace zelvan::testing {
namespace {

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ChildResult RunProgram(const ChildCommand& command) {
    const TempDir capture;
    const std::filesystem::path outPath = command.output == ChildOutput::toFile ? command.outputFile
                                          : command.output == ChildOutput::failing
                                              ? std::filesystem::path("/dev/full")
                                              : capture.path() / "out";
    const std::filesystem::path errPath = capture.path() / "err";

    // The emulator's words come first, so execv starts the emulator and hands it the program as an
    // argument; with none, the program itself is argv[0].
    std::vector<std::string> argv(kBuildEmulator.begin(), kBuildEmulator.end());
    argv.push_back(command.program.string());
    argv.insert(argv.end(), command.arguments.begin(), command.arguments.end());
    // These point into the strings of argv, which must not change or grow from here on.
    std::vector<char*> argvPointers;
    argvPointers.reserve(argv.size() + 1);
    for (std::string& argument : argv) {
        argvPointers.push_back(argument.data());
    }
    argvPointers.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec.
        const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        // dup2 clears close-on-exec on its copies, so 0, 1 and 2 survive the exec while these
        // descriptors close.
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0 ||
            (!command.workingFolder.empty() && ::chdir(command.workingFolder.c_str()) != 0)) {
            ::_exit(127);
        }
        ::execv(argvPointers[0], argvPointers.data());
        ::_exit(127);
    }
    ChildResult result;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return result;
    }
    // An exit with 3 gives 3; death by signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (command.output == ChildOutput::captured) {
        result.out = ReadWhole(outPath);
    }
    result.err = ReadWhole(errPath);
    return result;
}

}  // namespace zelvan::testing
