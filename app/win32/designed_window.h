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
// it moves to another. It keeps the controls on their anchors, labels sized to their text and
// inside the window, the focus on a control, and, as the system's dialogs do, the focused push
// button the default one. Whatever a message's handling throws is shown in the exception box,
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
    // Gives a label a new text, sized to it and whole inside the window, and paints it at once,
    // without taking other messages: what a click changes shows while the click goes on.
    void showLabelText(HWND label, std::u16string_view text) const;

  private:
    struct Control {
        const ControlDesign* design;
        HWND window;
    };

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> handleOwn(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> focusNotification(WORD code, HWND from) const;

    void createControls(HINSTANCE instance);
    void applyDpi(int dpi);
    // Sizes a label to its text in the form's font.
    void fitLabel(HWND label) const;
    // Grows the window where a label outgrew it, as a wider font than the design's can make it.
    void widenToShowLabels() const;
    void layOut() const;
    void focusControl();
    // The id of the focused push button, which is the default one while it has the focus.
    LRESULT defaultButtonId() const;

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
