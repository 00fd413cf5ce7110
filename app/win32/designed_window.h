#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/presentation/form_design.h"
#include "app/win32/handles.h"

namespace zelvan {

class CodePage;
class ExceptionBox;

namespace win32 {

// Child controls carry these ids, in the design's order, so that other programs (the tests) can
// find them. They stay clear of IDOK and IDCANCEL, which the dialog keys send.
inline constexpr int kFirstControlId = 100;

// What a form does with the messages that its window does not answer by itself.
class MessageHandler {
  public:
    virtual ~MessageHandler() = default;
    // Nothing when the message is not the handler's; may throw.
    virtual std::optional<LRESULT> onMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

struct WindowClass {
    const wchar_t* name;
    bool ownTaskBarButton;  // the main window's own button on the task bar
};

// A top-level window built from its shared design: window class, caption, client size, font
// and controls, all scaled to the pixels per inch of the screen it is on and scaled again when
// it moves to another. It keeps the controls on their anchors, labels sized to their text, and
// the focus on a control. Whatever a message's handling throws is shown in the exception box,
// and the window goes on.
class DesignedWindow {
  public:
    DesignedWindow(HINSTANCE instance, const FormDesign& design, WindowClass windowClass,
                   ExceptionBox& exceptionBox, const CodePage& codePage);
    DesignedWindow(const DesignedWindow&) = delete;
    DesignedWindow& operator=(const DesignedWindow&) = delete;
    ~DesignedWindow() = default;

    // The form's handler gets messages from here on; null detaches it.
    void setHandler(MessageHandler* handler) { handler_ = handler; }

    HWND handle() const { return window_.get(); }
    HWND control(std::string_view name) const;
    // Sizes a label to its text in the form's font.
    void fitLabel(HWND label) const;

  private:
    struct Control {
        const ControlDesign* design;
        HWND window;
    };

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> handleOwn(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls(HINSTANCE instance);
    void applyDpi(int dpi);
    void layOut() const;
    void focusControl();

    const FormDesign& design_;
    ExceptionBox& exceptionBox_;
    const CodePage& codePage_;
    MessageHandler* handler_ = nullptr;
    UniqueWindow window_;
    UniqueFont font_;
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
    std::vector<Control> controls_;
    HWND lastFocus_ = nullptr;
};

}  // namespace win32
}  // namespace zelvan
