#pragma once

#ifndef _WIN32

#include <string>
#include <vector>

namespace zelvan::judge_test {

// Runs the judge command in the ways the common runner does not: as an unprivileged user,
// with standard input, and with its streams on terminals. POSIX systems only.
struct JudgeRun {
    std::vector<std::string> arguments;
    std::string workingFolder;
    std::string input;  // standard input's bytes
    // As the user "nobody" when this process is root, so that permissions that root ignores
    // apply; otherwise as this process's own user, to whom they apply already.
    bool unprivileged = false;
    enum class Streams {
        files,                 // both streams captured from files
        errOnTerminal,         // standard error on a terminal, standard output to a file
        bothOnOneTerminal,     // both on one terminal, as in an interactive shell
        eachOnItsOwnTerminal,  // two terminals
        // Both on one terminal, standard output by the name /dev/tty: the terminal is the
        // command's controlling one, as after `> /dev/tty` in an interactive shell.
        outToTheSameTerminalAsDevTty,
    };
    Streams streams = Streams::files;
    // How many files the command may have open (ulimit -n); 0 leaves the limit as it is.
    unsigned openFileLimit = 0;
};

struct JudgeRunResult {
    int exitCode = -1;
    std::string out;  // what standard output's file or terminal received
    std::string err;  // what standard error's file or terminal received
    // Why the command did not start (the step and the system's reason); empty once it did.
    std::string notStarted;
};

JudgeRunResult RunJudgeAs(const JudgeRun& run);

// Why permission tests cannot run here, or empty when they can: permissions do not stop this
// user, and it cannot run the command as one whom they stop.
std::string WhyNoPermissionTests();

}  // namespace zelvan::judge_test

#endif
