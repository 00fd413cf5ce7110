#include <sys/stat.h>
#include <unistd.h>

#include <iostream>

#include "judge/judge_command.h"

namespace {

// Whether both descriptors are one terminal: the same device, not merely two terminals.
bool SameTerminal(int a, int b) {
    struct stat first {};
    struct stat second {};
    return isatty(a) == 1 && isatty(b) == 1 && fstat(a, &first) == 0 && fstat(b, &second) == 0 &&
           first.st_rdev == second.st_rdev;
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing here mixes C and C++ output; unsynchronised streams write a large batch faster.
    std::ios::sync_with_stdio(false);
    const zelvan::JudgeTerminal terminal{isatty(STDERR_FILENO) == 1,
                                         SameTerminal(STDOUT_FILENO, STDERR_FILENO)};
    return zelvan::RunJudge(argc, argv, std::cout, std::cerr, terminal);
}
