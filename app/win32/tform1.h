#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "app/presentation/form1_actions.h"
#include "app/win32/designed_window.h"
#include "app/win32/win32_controls.h"

namespace zelvan::win32 {

// The main window: an edit box for a recording's path, "Select..." to pick one, "ANALYZE" to
// judge it, and three lines of result. Only the window and its messages live here; what a
// click does is Form1Actions'. Closing it ends the application.
class TForm1 final : public MessageHandler {
  public:
    // `codePage` is the one read at start-up; it and `exceptionBox` must outlive the form.
    TForm1(HINSTANCE instance, const CodePage& codePage, ExceptionBox& exceptionBox);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND handle() const { return window_.handle(); }
    // The path given at start-up; what escapes is the caller's to report.
    void OpenFromCommandLine(const std::u16string& path);

    void Button1Click();
    void Button2Click();

    std::optional<LRESULT> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    // A file dropped from a file manager is opened and analysed.
    void filesDropped(HDROP drop);

    DesignedWindow window_;
    Win32EditBox edit1_;
    Win32Label label2_;
    Win32Label label3_;
    Win32Label label4_;
    Win32FilePicker picker_;
    Win32BusyCursor busyCursor_;
    Form1Actions actions_;
};

}  // namespace zelvan::win32
