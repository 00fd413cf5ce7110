#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "app/presentation/start_up.h"
#include "app/win32/tform1.h"
#include "app/win32/tform2.h"

namespace zelvan::win32 {

// The application object over the system: the start-up steps, the message loop and the
// exception box.
class Win32Application final : public StartUpSteps {
  public:
    Win32Application(HINSTANCE instance, int showCommand, const CodePage& codePage);
    ~Win32Application() override;
    Win32Application(const Win32Application&) = delete;
    Win32Application& operator=(const Win32Application&) = delete;

    void Initialize() override;
    void ShowMainFormOnTaskBar() override;
    void CreateForm1() override;
    void CreateForm2() override;
    void OpenInForm1(const std::u16string& path) override;
    void Run() override;
    // A modal error box over the main window, captioned with the application's title.
    void show(std::u16string_view message) override;

  private:
    HINSTANCE instance_;
    int showCommand_;
    const CodePage& codePage_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
};

// The application's title, from the running executable's name.
std::u16string RunningApplicationTitle();

}  // namespace zelvan::win32

// The two forms while the application runs, null otherwise; owned by the application object.
extern zelvan::win32::TForm1* Form1;
extern zelvan::win32::TForm2* Form2;
