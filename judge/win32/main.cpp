#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "judge/judge_command.h"
#include "judge/win32/console_stream.h"
#include "platform/lossless_utf8.h"

// The arguments as the system holds them, UTF-16: through main() they would arrive in the ANSI
// code page, where a name it cannot carry is no longer the file's name.
int wmain(int argc, wchar_t** argv) {
    // The bytes as the formats make them: no CR before each LF from the C runtime.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // A list of paths on standard input is read as it is: no CR dropped, no end at Ctrl-Z.
    _setmode(_fileno(stdin), _O_BINARY);
    std::ios::sync_with_stdio(false);

    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        const std::wstring_view argument(argv[i]);
        arguments.push_back(zelvan::LosslessUtf8(std::u16string(argument.begin(), argument.end())));
    }
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) {
        pointers.push_back(argument.c_str());
    }

    zelvan::win32::StandardStream out(STD_OUTPUT_HANDLE, std::cout);
    zelvan::win32::StandardStream err(STD_ERROR_HANDLE, std::cerr);
    const zelvan::JudgeTerminal terminal{err.isConsole(), out.isConsole()};
    return zelvan::RunJudge(argc, pointers.data(), out.stream(), err.stream(), terminal);
}
