#include "app/win32/win32_application.h"

#include <commctrl.h>

#include "app/presentation/application_title.h"
#include "app/win32/wide_text.h"

zelvan::win32::TForm1* Form1 = nullptr;
zelvan::win32::TForm2* Form2 = nullptr;

namespace zelvan::win32 {
namespace {

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The system's own lower case, by the user's language.
std::u16string SystemLowerCase(std::u16string_view text) {
    std::wstring wide = ToWide(text);
    if (!wide.empty()) {
        ::CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    }
    return ToUtf16(wide);
}

}  // namespace

std::u16string RunningApplicationTitle() {
    return ApplicationTitle(ToUtf16(ModulePath()), SystemLowerCase);
}

Win32Application::Win32Application(HINSTANCE instance, int showCommand, const CodePage& codePage)
    : instance_(instance), showCommand_(showCommand), codePage_(codePage) {}

Win32Application::~Win32Application() {
    Form2 = nullptr;
    Form1 = nullptr;
}

void Win32Application::Initialize() {
    // Loads the themed controls that the manifest asks for.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
}

// The main window's class asks for a task-bar button of its own (WS_EX_APPWINDOW), and no
// hidden application window stands in for it.
void Win32Application::ShowMainFormOnTaskBar() {}

void Win32Application::CreateForm1() {
    form1_ = std::make_unique<TForm1>(instance_, codePage_, *this);
    Form1 = form1_.get();
}

void Win32Application::CreateForm2() {
    form2_ = std::make_unique<TForm2>(instance_, codePage_, *this);
    Form2 = form2_.get();
}

void Win32Application::OpenInForm1(const std::u16string& path) {
    form1_->OpenFromCommandLine(path);
}

void Win32Application::Run() {
    ::ShowWindow(form1_->handle(), showCommand_);
    ::UpdateWindow(form1_->handle());
    MSG message = {};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab and the arrow keys move between the controls; Enter presses the focused button.
        // In the edit box Enter and Esc find no default or cancel button and start nothing.
        if (form1_ != nullptr && ::IsDialogMessageW(form1_->handle(), &message) != 0) {
            continue;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void Win32Application::show(std::u16string_view message) {
    const HWND owner = form1_ != nullptr ? form1_->handle() : nullptr;
    ::MessageBoxW(owner, ToWide(message).c_str(), ToWide(RunningApplicationTitle()).c_str(),
                  MB_OK | MB_ICONERROR);
}

}  // namespace zelvan::win32
