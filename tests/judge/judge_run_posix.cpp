#include "tests/judge/judge_run.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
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

// What the child was doing when it could not go on to the command.
enum class StartStep { streams, user, folder, limit, program };
struct StartFailure {
    StartStep step;
    int error;
};

std::string Describe(const StartFailure& failure, const JudgeRun& run, const std::string& program) {
    const std::string reason = std::strerror(failure.error);
    switch (failure.step) {
        case StartStep::streams:
            return "the standard streams could not be set up: " + reason;
        case StartStep::user:
            return "could not become the user nobody: " + reason;
        case StartStep::folder:
            return "could not enter " + run.workingFolder + ": " + reason;
        case StartStep::limit:
            return "could not limit the files it may open: " + reason;
        case StartStep::program:
            break;
    }
    return "could not start " + program + ": " + reason;
}

}  // namespace

std::string WhyNoPermissionTests() {
    // Root becomes "nobody", to whom permissions apply, where it can: in a container without
    // that user, or in a chroot whose root folder only root may enter, nobody runs nothing.
    if (::geteuid() == 0) {
        JudgeRun probe;
        probe.arguments = {"--version"};
        probe.unprivileged = true;
        const JudgeRunResult result = RunJudgeAs(probe);
        if (!result.notStarted.empty()) {
            return "the command cannot run as the user nobody here: " + result.notStarted;
        }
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
    const bool devTty = run.streams == Streams::outToTheSameTerminalAsDevTty;
    const std::string outTarget = run.streams == Streams::bothOnOneTerminal      ? first.name
                                  : run.streams == Streams::eachOnItsOwnTerminal ? second.name
                                  : devTty                                       ? "/dev/tty"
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

    // The child tells through this pipe which step failed before the command started; the pipe
    // closes unwritten once the command runs.
    std::array<int, 2> report{};
    JudgeRunResult result;
    if (::pipe2(report.data(), O_CLOEXEC) != 0) {
        result.notStarted = std::string("pipe2: ") + std::strerror(errno);
        return result;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec.
        const auto fail = [&](StartStep step) {
            const StartFailure failure{step, errno};
            [[maybe_unused]] const ssize_t written = ::write(report[1], &failure, sizeof failure);
            ::_exit(127);
        };
        const int in = ::open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
        const int err =
            ::open(errTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
        // /dev/tty names the controlling terminal: the terminal of standard error becomes it.
        if (devTty && (::setsid() < 0 || err < 0 || ::ioctl(err, TIOCSCTTY, 0) != 0)) {
            fail(StartStep::streams);
        }
        const int out =
            ::open(outTarget.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0) {
            fail(StartStep::streams);
        }
        if (dropPrivileges &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            fail(StartStep::user);
        }
        if (!run.workingFolder.empty() && ::chdir(run.workingFolder.c_str()) != 0) {
            fail(StartStep::folder);
        }
        if (run.openFileLimit != 0) {
            const rlimit limit{run.openFileLimit, run.openFileLimit};
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
                fail(StartStep::limit);
            }
        }
        ::execv(argvPointers[0], argvPointers.data());
        fail(StartStep::program);
    }
    ::close(report[1]);
    if (child < 0) {
        result.notStarted = std::string("fork: ") + std::strerror(errno);
        ::close(report[0]);
        return result;
    }
    StartFailure failure{};
    ssize_t got = 0;
    while ((got = ::read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    result.exitCode = WaitReading(child, terminals);
    if (got == static_cast<ssize_t>(sizeof failure)) {
        result.notStarted = Describe(failure, run, argv.front());
    }
    result.out = run.streams == Streams::bothOnOneTerminal || devTty ? first.received
                 : run.streams == Streams::eachOnItsOwnTerminal      ? second.received
                                                                     : ReadWhole(outPath);
    result.err = run.streams == Streams::files ? ReadWhole(errPath) : first.received;
    return result;
}

}  // namespace zelvan::judge_test
