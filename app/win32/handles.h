#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace zelvan::win32 {

// Owners for the system's handles, so that every path out of a function frees what it made.

// A window that keeps its owner object in GWLP_USERDATA forgets it first, so that the messages
// of its destruction do not reach an object that is going away.
struct WindowDestroyer {
    void operator()(HWND window) const {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        ::DestroyWindow(window);
    }
};
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;

struct LocalMemoryFreer {
    void operator()(void* memory) const { ::LocalFree(memory); }
};
template <class T>
using UniqueLocal = std::unique_ptr<T, LocalMemoryFreer>;

// A window's device context, released to the window it came from.
class WindowDc {
  public:
    explicit WindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
    ~WindowDc() {
        if (dc_ != nullptr) {
            ::ReleaseDC(window_, dc_);
        }
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC get() const { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// An object selected into a device context for a scope, and the previous one put back after.
class SelectedObject {
  public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    ~SelectedObject() { ::SelectObject(dc_, previous_); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace zelvan::win32
