#include "tests/judge/judge_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace zelvan::judge_test {
namespace {

constexpr uid_t kNobody = 65534;

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The words that run this build's programs: an emulator's, where the build has one.
std::vector<std::string> ProgramWords() {
    std::vector<std::string> words;
    std::istringstream emulator(ZELVAN_JUDGE_EMULATOR);
    for (std::string word; std::getline(emulator, word, '|');) {
        if (!word.empty()) {
            words.push_back(word);
        }
    }
    words.push_back(ZELVAN_JUDGE_EXE);
    return words;
}

// The controlling side of a new terminal, and the name of the side a program is given.
struct Terminal {
    int controller = -1;
    std::string name;
    std::string received;
};

bool OpenTerminal(Terminal& terminal) {
    terminal.controller = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal.controller < 0 || ::grantpt(terminal.controller) != 0 ||
        ::unlockpt(terminal.controller) != 0) {
        return false;
    }
    const char* name = ::ptsname(terminal.controller);
    if (name == nullptr) {
        return false;
    }
    terminal.name = name;
    return true;
}

// Reads what the terminals show until the child ends, so that a full terminal never stops it.
int WaitReading(pid_t child, std::vector<Terminal*> terminals) {
    int status = 0;
    for (;;) {
        std::vector<pollfd> polls;
        polls.reserve(terminals.size());
        for (const Terminal* terminal : terminals) {
            polls.push_back({terminal->controller, POLLIN, 0});
        }
        ::poll(polls.data(), polls.size(), 20);
        for (std::size_t i = 0; i < terminals.size(); ++i) {
            if ((polls[i].revents & POLLIN) != 0) {
                char buffer[4096];
                const ssize_t got = ::read(terminals[i]->controller, buffer, sizeof buffer);
                if (got > 0) {
                    terminals[i]->received.append(buffer, static_cast<std::size_t>(got));
                }
            }
        }
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            return -1;
        }
    }
    // What is still buffered once the child has gone.
    for (Terminal* terminal : terminals) {
        char buffer[4096];
        pollfd poll{terminal->controller, POLLIN, 0};
        while (::poll(&poll, 1, 0) > 0 && (poll.revents & POLLIN) != 0) {
            const ssize_t got = ::read(terminal->controller, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            terminal->received.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(terminal->controller);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

std::string WhyNoPermissionTests() {
    // Root becomes "nobody", to whom permissions apply.
    if (::geteuid() == 0) {
        return {};
    }
    // Any other user runs as itself; permissions may still not stop it (a capability).
    const testing::TempDir dir;
    const std::filesystem::path probe = dir.path() / "probe";
    std::ofstream(probe) << "x";
    std::filesystem::permissions(probe, std::filesystem::perms::none);
    const int fd = ::open(probe.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return "permissions do not stop this user, and it cannot become another";
    }
    return {};
}

JudgeRunResult RunJudgeAs(const JudgeRun& run) {
    const testing::TempDir capture;
    // Readable by the user the child may become.
    std::filesystem::permissions(capture.path(), std::filesystem::perms::all);
    const std::filesystem::path inPath = capture.path() / "in";
    const std::filesystem::path outPath = capture.path() / "out";
    const std::filesystem::path errPath = capture.path() / "err";
    std::ofstream(inPath, std::ios::binary) << run.input;

    Terminal first;
    Terminal second;
    std::vector<Terminal*> terminals;
    using Streams = JudgeRun::Streams;
    if (run.streams != Streams::files) {
        if (!OpenTerminal(first)) {
            return {};
        }
        terminals.push_back(&first);
    }
    if (run.streams == Streams::eachOnItsOwnTerminal) {
        if (!OpenTerminal(second)) {
            return {};
        }
        terminals.push_back(&second);
    }
    const std::string outTarget = run.streams == Streams::bothOnOneTerminal      ? first.name
                                  : run.streams == Streams::eachOnItsOwnTerminal ? second.name
                                                                                 : outPath.string();
    const std::string errTarget = run.streams == Streams::files ? errPath.string() : first.name;
    const bool dropPrivileges = run.unprivileged && ::geteuid() == 0;

    std::vector<std::string> argv = ProgramWords();
    if (dropPrivileges) {
        // The build may lie where the other user cannot reach it (a checkout under /root):
        // that user runs a copy from the folder it can read.
        const std::filesystem::path copy = capture.path() / "zelvan-judge";
        std::filesystem::copy_file(argv.back(), copy);
        std::filesystem::permissions(
            copy, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                      std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                      std::filesystem::perms::others_exec);
        argv.back() = copy.string();
    }
    argv.insert(argv.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argvPointers;
    argvPointers.reserve(argv.size() + 1);
    for (std::string& argument : argv) {
        argvPointers.push_back(argument.data());
    }
    argvPointers.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec.
        const int in = ::open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
        const int out =
            ::open(outTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
        const int err =
            ::open(errTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0 ||
            (dropPrivileges &&
             (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ||
            (!run.workingFolder.empty() && ::chdir(run.workingFolder.c_str()) != 0)) {
            ::_exit(127);
        }
        ::execv(argvPointers[0], argvPointers.data());
        ::_exit(127);
    }
    JudgeRunResult result;
    if (child < 0) {
        return result;
    }
    result.exitCode = WaitReading(child, terminals);
    result.out = run.streams == Streams::bothOnOneTerminal      ? first.received
                 : run.streams == Streams::eachOnItsOwnTerminal ? second.received
                                                                : ReadWhole(outPath);
    result.err = run.streams == Streams::files ? ReadWhole(errPath) : first.received;
    return result;
}

}  // namespace zelvan::judge_test
