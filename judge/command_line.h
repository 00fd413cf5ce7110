#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "judge/folder_walk.h"
#include "judge/player_of_path.h"
#include "standings/output_layout.h"

namespace zelvan {

struct JudgeOptions {
    OutputLayout layout;
    bool summary = false;
    WalkOptions walk;
    std::vector<NativePath> paths;
    // A list of further paths (8-bit text, as an argument), "-" for standard input; see
    // ReadPathList.
    std::optional<std::string> pathList;
    bool pathListNulSeparated = false;
    // With layout.byPlayer: how a recording's player is told, when not by its folder.
    std::optional<PlayerPattern> playerPattern;
};

// What a command line asks for.
struct CommandLine {
    enum class Action { judge, help, version, usageError };
    Action action = Action::usageError;
    JudgeOptions options;
    std::string error;  // for a usage error: what is wrong, as given (not yet escaped)
};

// `argv` is 8-bit text as PathBytes has it: the bytes on POSIX systems, UTF-8 on Windows (see
// lossless_utf8.h), where the system hands the arguments over as UTF-16.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The --help text; the man page is made from the same text.
std::string_view UsageText();

// Every option name that the parser takes, as typed ("--format", "-h"), so that a test can
// hold the help text to the parser.
std::vector<std::string> OptionNames();

}  // namespace zelvan
