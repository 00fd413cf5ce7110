#pragma once

#include <ostream>

namespace zelvan {

// Exit statuses of zelvan-judge. Refusals and failed verdicts are results, not errors.
enum JudgeExit : int {
    kJudgeOk = 0,             // every path was judged
    kJudgeSomeNotJudged = 1,  // a path was reported on stderr (missing, unreadable, not UTF-8)
    kJudgeUsageError = 2,     // bad command line; nothing judged
    kJudgeOutputFailed = 3,   // the output could not be written
    kJudgeInternalError = 4,  // an unexpected failure (such as memory exhaustion)
};

// What the standard streams are connected to.
struct JudgeTerminal {
    // Standard error is a terminal: the summary is written by default.
    bool errIsTerminal = false;
    // Standard output is a terminal, any terminal. The progress meter shows only where it
    // cannot land among the records: while they go to a file or a pipe. Two names can be one
    // terminal (/dev/tty and the /dev/pts/N it stands for), so no terminal is safe.
    bool outIsTerminal = false;
};

// The whole command: parses `argv` (8-bit text, as ParseCommandLine takes it), judges, writes
// the records to `out` and messages to `err`, all UTF-8.
int RunJudge(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
             const JudgeTerminal& terminal = {});

}  // namespace zelvan
