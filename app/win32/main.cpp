/*
 * Starts the Windows program: builds the application on the system's code page and hands it to
 * StartUp with the path from the command line; StartUp's result is the exit code.
 */
#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "app/presentation/command_line.h"
#include "app/presentation/start_up.h"
#include "app/win32/handles.h"
#include "app/win32/wide_text.h"
#include "app/win32/win32_application.h"
#include "platform/code_page.h"

namespace {

// The arguments after the program's name, split by the system's rules for quotes.
std::vector<std::u16string> CommandLineArguments() {
    int count = 0;
    const zelvan::win32::UniqueLocal<LPWSTR> arguments(
        ::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<std::u16string> result;
    // Entry 0 is the program's name. A failed split leaves a null array, which gives an empty
    // list.
    for (int i = 1; arguments != nullptr && i < count; ++i) {
        result.push_back(zelvan::win32::ToUtf16(arguments.get()[i]));
    }
    return result;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int showCommand) {
    // Declared first so that it is destroyed last, after the application built with it.
    const std::unique_ptr<zelvan::CodePage> codePage = zelvan::ReadSystemCodePage();
    zelvan::win32::Win32Application application(instance, showCommand, *codePage);
    return zelvan::StartUp(application, *codePage,
                           zelvan::PathFromCommandLine(CommandLineArguments()));
}
