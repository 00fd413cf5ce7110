#include "app/win32/designed_window.h"

#include <algorithm>
#include <system_error>

#include "app/presentation/exception_report.h"
#include "app/presentation/layout.h"
#include "app/win32/dpi.h"
#include "app/win32/wide_text.h"
#include "app/win32/win32_controls.h"

namespace zelvan::win32 {
namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW;

[[noreturn]] void ThrowLastError(const char* what) {
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

struct ControlClass {
    const wchar_t* name;
    DWORD style;
    DWORD exStyle;
};

// Labels show their text as it is: an "&" in a level name is not a keyboard shortcut.
ControlClass ClassOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::label:
            return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
        case ControlKind::edit:
            return {L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        case ControlKind::button:
            // Neither is the default by design, so Enter in the edit box starts nothing. Each
            // tells when it gets and loses the focus: the focused one is the default meanwhile.
            return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0};
    }
    return {L"STATIC", 0, 0};
}

void MoveWindowTo(HWND window, const Rect& r) {
    ::SetWindowPos(window, nullptr, r.left, r.top, r.width, r.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

HICON LoadMainIcon(HINSTANCE instance, int systemMetricX, int systemMetricY) {
    return static_cast<HICON>(::LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                           ::GetSystemMetrics(systemMetricX),
                                           ::GetSystemMetrics(systemMetricY), LR_SHARED));
}

}  // namespace

DesignedWindow::DesignedWindow(HINSTANCE instance, const FormDesign& design,
                               WindowClass windowClass, ExceptionBox& exceptionBox,
                               const CodePage& codePage)
    : design_(design), exceptionBox_(exceptionBox), codePage_(codePage) {
    WNDCLASSEXW registration = {};
    registration.cbSize = sizeof registration;
    registration.lpfnWndProc = WindowProcedure;
    registration.hInstance = instance;
    registration.hIcon = LoadMainIcon(instance, SM_CXICON, SM_CYICON);
    registration.hIconSm = LoadMainIcon(instance, SM_CXSMICON, SM_CYSMICON);
    registration.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // The system's colour numbers stand in for brushes when increased by one.
    registration.hbrBackground = reinterpret_cast<HBRUSH>(  // NOLINT(performance-no-int-to-ptr)
        static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    registration.lpszClassName = windowClass.name;
    if (::RegisterClassExW(&registration) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        ThrowLastError("RegisterClassExW");
    }

    const DWORD exStyle =
        WS_EX_CONTROLPARENT | (windowClass.ownTaskBarButton ? WS_EX_APPWINDOW : 0);
    const SIZE size = WindowSizeForClient(design.client.width, design.client.height, kFormStyle,
                                          exStyle, USER_DEFAULT_SCREEN_DPI);
    // The window procedure takes ownership of the handle at its first message.
    if (::CreateWindowExW(exStyle, windowClass.name, ToWide(design.caption).c_str(), kFormStyle,
                          CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr,
                          instance, this) == nullptr) {
        ThrowLastError("CreateWindowExW");
    }
    createControls(instance);
    // Only the window knows the screen it is on: scaled once it exists, before it is shown.
    const int dpi = WindowDpi(handle());
    applyDpi(dpi);
    const Size client = ScaledForDpi(design.client, dpi);
    const SIZE scaled = WindowSizeForClient(client.width, client.height, kFormStyle, exStyle, dpi);
    ::SetWindowPos(handle(), nullptr, 0, 0, scaled.cx, scaled.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    layOut();
}

HWND DesignedWindow::control(std::string_view name) const {
    for (const Control& c : controls_) {
        if (c.design->name == name) {
            return c.window;
        }
    }
    return nullptr;
}

void DesignedWindow::createControls(HINSTANCE instance) {
    int id = kFirstControlId;
    for (const ControlDesign& c : design_.controls) {
        const ControlClass cls = ClassOf(c.kind);
        // A child window's id travels in the menu handle's place.
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        const auto menuId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++));
        const HWND window =
            ::CreateWindowExW(cls.exStyle, cls.name, ToWide(c.caption).c_str(),
                              WS_CHILD | WS_VISIBLE | cls.style, c.bounds.left, c.bounds.top,
                              c.bounds.width, c.bounds.height, handle(), menuId, instance, nullptr);
        if (window == nullptr) {
            ThrowLastError("CreateWindowExW");
        }
        if (c.kind == ControlKind::edit) {
            ::SendMessageW(window, EM_SETLIMITTEXT, 0, 0);  // no limit but the system's
        }
        controls_.push_back({&c, window});
    }

    // The keyboard visits the controls in their order among their siblings. A control without a
    // text of its own (an edit box) is named, for screen readers, by the label just before it.
    std::vector<const Control*> tabStops;
    for (const Control& c : controls_) {
        if (c.design->tabOrder >= 0) {
            tabStops.push_back(&c);
        }
    }
    std::sort(tabStops.begin(), tabStops.end(), [](const Control* a, const Control* b) {
        return a->design->tabOrder < b->design->tabOrder;
    });
    std::vector<HWND> order;
    for (const Control* c : tabStops) {
        for (const Control& label : controls_) {
            if (!label.design->labelFor.empty() && label.design->labelFor == c->design->name) {
                order.push_back(label.window);
            }
        }
        order.push_back(c->window);
    }
    HWND after = HWND_TOP;
    for (const HWND window : order) {
        ::SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = window;
    }
}

void DesignedWindow::applyDpi(int dpi) {
    dpi_ = dpi;
    const UniqueFont previous = std::move(font_);
    font_.reset(::CreateFontW(ScaledForDpi(design_.font.height, dpi), 0, 0, 0, FW_NORMAL, FALSE,
                              FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                              ToWide(design_.font.family).c_str()));
    for (const Control& c : controls_) {
        ::SendMessageW(c.window, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
        if (c.design->kind == ControlKind::label) {
            fitLabel(c.window);
        }
    }
}

void DesignedWindow::fitLabel(HWND label) const {
    const std::wstring text = ToWide(WindowText(label));
    const WindowDc dc(label);
    if (dc.get() == nullptr) {
        return;
    }
    const SelectedObject selected(dc.get(), font_.get());
    SIZE extent = {};
    TEXTMETRICW metrics = {};
    if (::GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent) ==
            0 ||
        ::GetTextMetricsW(dc.get(), &metrics) == 0) {
        return;
    }
    ::SetWindowPos(label, nullptr, 0, 0, extent.cx, metrics.tmHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DesignedWindow::widenToShowLabels() const {
    RECT client = {};
    if (::IsIconic(handle()) || ::IsZoomed(handle()) || ::GetClientRect(handle(), &client) == 0) {
        return;
    }
    int needed = client.right;
    for (const Control& c : controls_) {
        if (c.design->kind != ControlKind::label) {
            continue;
        }
        RECT bounds = {};
        ::GetWindowRect(c.window, &bounds);
        ::MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&bounds), 2);
        needed = std::max(needed, ClientWidthShowing(design_, bounds.right, dpi_));
    }
    if (needed == client.right) {
        return;
    }
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(handle(), GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(handle(), GWL_EXSTYLE));
    const SIZE size = WindowSizeForClient(needed, client.bottom, style, exStyle, dpi_);
    ::SetWindowPos(handle(), nullptr, 0, 0, size.cx, size.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DesignedWindow::showLabelText(HWND label, std::u16string_view text) const {
    ::SetWindowTextW(label, ToWide(text).c_str());
    fitLabel(label);
    widenToShowLabels();
    // Painted now rather than when the message loop next runs: during an analysis it does not.
    ::RedrawWindow(handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void DesignedWindow::layOut() const {
    RECT clientRect = {};
    if (::IsIconic(handle()) || ::GetClientRect(handle(), &clientRect) == 0) {
        return;
    }
    const Size client = {clientRect.right, clientRect.bottom};
    const Size designed = ScaledForDpi(design_.client, dpi_);
    for (const Control& c : controls_) {
        const Rect placed =
            Anchored(ScaledForDpi(c.design->bounds, dpi_), c.design->anchors, designed, client);
        if (c.design->kind == ControlKind::label) {
            ::SetWindowPos(c.window, nullptr, placed.left, placed.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            MoveWindowTo(c.window, placed);
        }
    }
}

void DesignedWindow::focusControl() {
    HWND target = lastFocus_ != nullptr && ::IsChild(handle(), lastFocus_) ? lastFocus_ : nullptr;
    for (const Control& c : controls_) {
        if (target == nullptr && c.design->tabOrder == 0) {
            target = c.window;
        }
    }
    if (target != nullptr) {
        ::SetFocus(target);
    }
}

std::optional<LRESULT> DesignedWindow::focusNotification(WORD code, HWND from) const {
    if (code != BN_SETFOCUS && code != BN_KILLFOCUS) {
        return std::nullopt;
    }
    for (const Control& c : controls_) {
        if (c.window == from && c.design->kind == ControlKind::button) {
            // Shows which button Enter presses: the default button's frame, while it has the
            // focus.
            const WPARAM style = code == BN_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            ::SendMessageW(from, BM_SETSTYLE, style, TRUE);
            return 0;
        }
    }
    return std::nullopt;
}

LRESULT DesignedWindow::defaultButtonId() const {
    const HWND focus = ::GetFocus();
    for (const Control& c : controls_) {
        if (c.window == focus && c.design->kind == ControlKind::button) {
            return MAKELRESULT(::GetDlgCtrlID(focus), DC_HASDEFID);
        }
    }
    return 0;
}

LRESULT CALLBACK DesignedWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
    // Messages carry handles and pointers in their integer parameters, and the window its owner
    // object in its user data.
    // NOLINTBEGIN(performance-no-int-to-ptr)
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<DesignedWindow*>(create->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_.reset(window);
    }
    auto* self = reinterpret_cast<DesignedWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // NOLINTEND(performance-no-int-to-ptr)
    if (self == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // Closed by the user or the system: the handle is gone, nothing is left to destroy.
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        (void)self->window_.release();
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    // An exception must not unwind through the system's message dispatch.
    try {
        return self->dispatch(message, wParam, lParam);
    } catch (...) {
        try {
            self->exceptionBox_.show(CurrentExceptionMessage(self->codePage_));
        } catch (...) {  // NOLINT(bugprone-empty-catch): no box left to show it in
        }
    }
    return 0;
}

LRESULT DesignedWindow::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const std::optional<LRESULT> result = handleOwn(message, wParam, lParam)) {
        return *result;
    }
    if (handler_ != nullptr) {
        if (const std::optional<LRESULT> result = handler_->onMessage(message, wParam, lParam)) {
            return *result;
        }
    }
    return ::DefWindowProcW(handle(), message, wParam, lParam);
}

std::optional<LRESULT> DesignedWindow::handleOwn(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            layOut();
            return 0;
        case WM_DPICHANGED: {
            // The system suggests where the window goes at the new scale; the controls follow.
            applyDpi(HIWORD(wParam));
            const auto* suggested =
                reinterpret_cast<const RECT*>(lParam);  // NOLINT(performance-no-int-to-ptr)
            MoveWindowTo(handle(),
                         {suggested->left, suggested->top, suggested->right - suggested->left,
                          suggested->bottom - suggested->top});
            layOut();
            widenToShowLabels();
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = ::GetFocus();
                if (focus != nullptr && ::IsChild(handle(), focus)) {
                    lastFocus_ = focus;
                }
            }
            return std::nullopt;
        case WM_SETFOCUS:
            focusControl();
            return 0;
        case DM_GETDEFID:
            // Asked by the dialog keys: Enter presses the focused button, and in the edit box
            // finds no default one and starts nothing.
            return defaultButtonId();
        case WM_COMMAND: {
            const auto from = reinterpret_cast<HWND>(lParam);  // NOLINT(performance-no-int-to-ptr)
            return focusNotification(HIWORD(wParam), from);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace zelvan::win32
