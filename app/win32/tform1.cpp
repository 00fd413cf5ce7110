/*
 * Connects the main window's messages to Form1Actions. The window creates the controls, wrappers
 * around them are handed to actions_, and from setHandler on onMessage receives what the window
 * does not answer itself. Button clicks and dropped files become calls on actions_, and the
 * window's destruction ends the message loop.
 */
#include "app/win32/tform1.h"

#include <shellapi.h>

#include <vector>

#include "app/win32/wide_text.h"

namespace zelvan::win32 {
namespace {

// Hands a drop back to the system on every way out.
class DropFinisher {
  public:
    explicit DropFinisher(HDROP drop) : drop_(drop) {}
    ~DropFinisher() { ::DragFinish(drop_); }
    DropFinisher(const DropFinisher&) = delete;
    DropFinisher& operator=(const DropFinisher&) = delete;

  private:
    HDROP drop_;
};

}  // namespace

// Members are built in the order the class declares them: window_ must exist before its controls
// can be looked up, and actions_ comes last because it is given the others.
TForm1::TForm1(HINSTANCE instance, const CodePage& codePage, ExceptionBox& exceptionBox)
    : window_(instance, Form1Design(), {L"TForm1", true}, exceptionBox, codePage),
      edit1_(window_.control("Edit1")),
      label2_(window_, window_.control("Label2")),
      label3_(window_, window_.control("Label3")),
      label4_(window_, window_.control("Label4")),
      picker_(window_.handle()),
      actions_({edit1_, label2_, label3_, label4_, picker_, busyCursor_}, codePage) {
    ::DragAcceptFiles(window_.handle(), TRUE);
    window_.setHandler(this);
}

TForm1::~TForm1() {
    window_.setHandler(nullptr);
}

void TForm1::OpenFromCommandLine(const std::u16string& path) {
    actions_.OpenFromCommandLine(path);
}

void TForm1::Button1Click() {
    actions_.Button1Click();
}

void TForm1::Button2Click() {
    actions_.Button2Click();
}

void TForm1::filesDropped(HDROP drop) {
    const DropFinisher finisher(drop);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::vector<std::u16string> files;
    for (UINT i = 0; i < count; ++i) {
        const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
        // The length leaves out the closing null: a path of 10 characters needs room for 11, and
        // resize then cuts the string to the 10 copied.
        std::wstring file(length + 1, L'\0');
        file.resize(::DragQueryFileW(drop, i, file.data(), length + 1));
        files.push_back(ToUtf16(file));
    }
    actions_.FilesDropped(files);
}

std::optional<LRESULT> TForm1::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const auto from = reinterpret_cast<HWND>(lParam);  // NOLINT(performance-no-int-to-ptr)
            // BN_CLICKED is 0, as is the high word of a menu command; only a control's message
            // also carries a window handle.
            if (HIWORD(wParam) != BN_CLICKED || from == nullptr) {
                return std::nullopt;
            }
            if (from == window_.control("Button1")) {
                Button1Click();
                return 0;
            }
            if (from == window_.control("Button2")) {
                Button2Click();
                return 0;
            }
            return std::nullopt;
        }
        case WM_DROPFILES:
            filesDropped(reinterpret_cast<HDROP>(wParam));  // NOLINT(performance-no-int-to-ptr)
            return 0;
        // Comes when the window is closed; the form's destructor detaches the handler first, so it
        // posts no quit.
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            return std::nullopt;
    }
}

}  // namespace zelvan::win32
