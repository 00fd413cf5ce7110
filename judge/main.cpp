#include <unistd.h>

#include <iostream>

#include "judge/judge_command.h"

int main(int argc, char** argv) {
    // Nothing here mixes C and C++ output; unsynchronised streams write a large batch faster.
    std::ios::sync_with_stdio(false);
    const zelvan::JudgeTerminal terminal{isatty(STDERR_FILENO) == 1, isatty(STDOUT_FILENO) == 1};
    return zelvan::RunJudge(argc, argv, std::cout, std::cerr, terminal);
}
