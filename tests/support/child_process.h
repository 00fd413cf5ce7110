#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zelvan::testing {

// Where a child's standard output goes.
enum class ChildOutput {
    captured,  // read back into ChildResult::out
    toFile,    // written to ChildCommand::outputFile
    failing,   // every write fails: a full device, or a pipe that nobody reads
};

struct ChildCommand {
    std::filesystem::path program{};        // a program of this build, as the build names it
    std::vector<std::string> arguments{};   // UTF-8
    std::filesystem::path workingFolder{};  // empty: this process's own
    ChildOutput output = ChildOutput::captured;
    std::filesystem::path outputFile{};
};

struct ChildResult {
    int exitCode = -1;  // -1 when the program could not be started; 128 + n for signal n
    std::string out;
    std::string err;
};

// Runs a program of this build as a child process with no shell in between, its standard input
// empty and its standard error captured, and waits for it. Where the build runs its programs
// through an emulator, the child runs through the same one.
ChildResult RunProgram(const ChildCommand& command);

}  // namespace zelvan::testing
