#pragma once

#include <windows.h>

#include "app/presentation/controls.h"

namespace zelvan::win32 {

class DesignedWindow;

// The presentation's controls over the system's windows.

class Win32EditBox final : public EditBox {
  public:
    explicit Win32EditBox(HWND edit) : edit_(edit) {}
    std::u16string text() const override;
    void setText(std::u16string_view text) override;

  private:
    HWND edit_;
};

class Win32Label final : public Label {
  public:
    Win32Label(const DesignedWindow& form, HWND label) : form_(form), label_(label) {}
    void setCaption(std::u16string_view text) override;

  private:
    const DesignedWindow& form_;
    HWND label_;
};

// The system's wait cursor, shown while the thread takes no messages (which would set the
// window's own cursor again).
class Win32BusyCursor final : public BusyCursor {
  public:
    void show() override;
    void hide() noexcept override;

  private:
    HCURSOR previous_ = nullptr;
};

// The system's file-open dialog, owned by the form's window.
class Win32FilePicker final : public FilePicker {
  public:
    explicit Win32FilePicker(HWND owner) : owner_(owner) {}
    std::optional<std::u16string> pick(std::u16string_view startFrom) override;

  private:
    HWND owner_;
};

// The text of any window, such as an edit box.
std::u16string WindowText(HWND window);

}  // namespace zelvan::win32
