// open_recording RECORDING LEVEL_LINE TIME_LINE POINTS_LINE
//
// Opens RECORDING as Explorer does on a double click, from what the installer registered for the
// current user: the program that .rec names, its open command with "%1" replaced by the path,
// started as that command line. Then reads the three result lines of the window that comes up,
// closes it, and exits 0 when they are the lines given and the window ended cleanly; 1, saying
// what differs, otherwise.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/presentation/form_design.h"

namespace {

// The ids the window gives its controls, in the design's order.
constexpr int kFirstControlId = 100;

int Fail(const std::wstring& message) {
    std::fwprintf(stderr, L"open_recording: %ls\n", message.c_str());
    return 1;
}

// A text value of the current user's classes, or empty.
std::wstring ClassesText(const std::wstring& key) {
    const std::wstring path = L"Software\\Classes\\" + key;
    DWORD size = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, nullptr,
                       &size) != ERROR_SUCCESS) {
        return {};
    }
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr,
                       text.data(), &size) != ERROR_SUCCESS) {
        return {};
    }
    text.resize(::wcslen(text.c_str()));
    return text;
}

// Asked of the window itself: for another process's controls, GetWindowTextW does not ask.
std::wstring Text(HWND window) {
    const auto length = static_cast<std::size_t>(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    text.resize(static_cast<std::size_t>(::SendMessageW(window, WM_GETTEXT,
                                                        static_cast<WPARAM>(text.size()),
                                                        reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// The visible main window of `process`, once start-up (the recording's analysis included) is
// done; null after a minute.
HWND WaitForMainWindow(DWORD process) {
    for (int waited = 0; waited < 60000; waited += 50) {
        HWND window = nullptr;
        while ((window = ::FindWindowExW(nullptr, window, L"TForm1", nullptr)) != nullptr) {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == process && ::IsWindowVisible(window) != 0) {
                return window;
            }
        }
        ::Sleep(50);
    }
    return nullptr;
}

HWND Control(HWND form, std::string_view name) {
    const auto& controls = zelvan::Form1Design().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].name == name) {
            return ::GetDlgItem(form, kFirstControlId + static_cast<int>(i));
        }
    }
    return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) {
        return Fail(L"usage: open_recording RECORDING LEVEL_LINE TIME_LINE POINTS_LINE");
    }
    const std::wstring recording = argv[1];
    const std::vector<std::wstring> expected = {argv[2], argv[3], argv[4]};

    const std::wstring progId = ClassesText(L".rec");
    if (progId.empty()) {
        return Fail(L".rec names no program");
    }
    std::wstring command = ClassesText(progId + L"\\shell\\open\\command");
    const std::size_t placeholder = command.find(L"%1");
    if (placeholder == std::wstring::npos) {
        return Fail(L"the open command of " + progId + L" has no %1: " + command);
    }
    command.replace(placeholder, 2, recording);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &process) == 0) {
        return Fail(L"cannot start " + command);
    }
    int result = 0;
    const HWND form = WaitForMainWindow(process.dwProcessId);
    if (form == nullptr) {
        result = Fail(L"no visible window within a minute of starting " + command);
    } else {
        const char* labels[] = {"Label2", "Label3", "Label4"};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const std::wstring shown = Text(Control(form, labels[i]));
            if (shown != expected[i]) {
                result = Fail(L"the window shows \"" + shown + L"\" where \"" + expected[i] +
                              L"\" was expected");
            }
        }
        ::PostMessageW(form, WM_CLOSE, 0, 0);
    }
    DWORD code = STILL_ACTIVE;
    if (form == nullptr || ::WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.hProcess, 1);
        result = form == nullptr ? result : Fail(L"the window did not end when closed");
    } else if (::GetExitCodeProcess(process.hProcess, &code) == 0 || code != 0) {
        result = Fail(L"the window ended with " + std::to_wstring(code));
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return result;
}
