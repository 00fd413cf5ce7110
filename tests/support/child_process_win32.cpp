#include <windows.h>

#include <fstream>
#include <iterator>

#include "platform/code_page.h"
#include "platform/win32/handles.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace zelvan::testing {
namespace {

using win32::OwnHandle;
using win32::UniqueHandle;

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::wstring Wide(const std::string& utf8) {
    const std::u16string text = Utf8CodePage().widen(utf8);
    return {text.begin(), text.end()};
}

// A cross build names its programs by the build machine's paths. Under Wine such a path is
// reached through the drive that Wine maps to the host's root, which Wine itself works out.
std::wstring ProgramPath(const std::filesystem::path& program) {
    if (program.has_root_name()) {
        return program.wstring();
    }
    using DosFileName = WCHAR*(CDECL*)(LPCSTR);
    const FARPROC found =
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name");
    if (found == nullptr) {
        return program.wstring();
    }
    // Through a generic function pointer, the documented way to say the cast is meant.
    const auto toDos = reinterpret_cast<DosFileName>(reinterpret_cast<void (*)()>(found));
    WCHAR* dos = toDos(program.generic_string().c_str());
    if (dos == nullptr) {
        return program.wstring();
    }
    std::wstring path(dos);
    ::HeapFree(::GetProcessHeap(), 0, dos);
    return path;
}

// One argument as the C runtime's parser reads it back: quotes around anything with blanks or
// quotes, a backslash before each quote, and doubled backslashes where they precede a quote.
std::wstring QuotedArgument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(2 * backslashes, L'\\');
    quoted += L'"';
    return quoted;
}

UniqueHandle InheritableFile(const std::wstring& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return OwnHandle(::CreateFileW(path.c_str(), access,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                                   disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The writing end of a pipe whose reading end is already gone: every write fails.
UniqueHandle PipeThatNobodyReads() {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    if (!::CreatePipe(&reading, &writing, &inherit, 0)) {
        return nullptr;
    }
    ::CloseHandle(reading);
    return OwnHandle(writing);
}

}  // namespace

ChildResult RunProgram(const ChildCommand& command) {
    const TempDir capture;
    const std::filesystem::path outPath =
        command.output == ChildOutput::toFile ? command.outputFile : capture.path() / "out";
    const std::filesystem::path errPath = capture.path() / "err";

    ChildResult result;
    const UniqueHandle in = InheritableFile(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const UniqueHandle out = command.output == ChildOutput::failing
                                 ? PipeThatNobodyReads()
                                 : InheritableFile(outPath.wstring(), GENERIC_WRITE, CREATE_ALWAYS);
    const UniqueHandle err = InheritableFile(errPath.wstring(), GENERIC_WRITE, CREATE_ALWAYS);
    if (!in || !out || !err) {
        return result;
    }

    const std::wstring program = ProgramPath(command.program);
    // The program's own name is read by other rules than the arguments: quotes only.
    std::wstring commandLine = L"\"" + program + L"\"";
    for (const std::string& argument : command.arguments) {
        commandLine += L" " + QuotedArgument(Wide(argument));
    }
    const std::wstring folder = command.workingFolder.wstring();

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
        return result;
    }
    const UniqueHandle process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    DWORD exitCode = 0;
    if (::WaitForSingleObject(process.get(), INFINITE) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(process.get(), &exitCode)) {
        return result;
    }
    result.exitCode = static_cast<int>(exitCode);
    if (command.output == ChildOutput::captured) {
        result.out = ReadWhole(outPath);
    }
    result.err = ReadWhole(errPath);
    return result;
}

}  // namespace zelvan::testing
