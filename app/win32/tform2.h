#pragma once

#include <windows.h>

#include "app/win32/designed_window.h"

namespace zelvan::win32 {

// The second form: created hidden at start-up, never shown, never used.
class TForm2 final {
  public:
    TForm2(HINSTANCE instance, const CodePage& codePage, ExceptionBox& exceptionBox)
        : window_(instance, Form2Design(), {L"TForm2", false}, exceptionBox, codePage) {}

    HWND handle() const { return window_.handle(); }

  private:
    DesignedWindow window_;
};

}  // namespace zelvan::win32
