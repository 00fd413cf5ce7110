#include "app/win32/dpi.h"

#include "app/win32/handles.h"

namespace zelvan::win32 {
namespace {

// Looked up by name so that the program still starts where they do not exist.
template <class Function>
Function UserFunction(const char* name) {
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) {
        return nullptr;
    }
    // The system hands every export out as one generic pointer type.
    return reinterpret_cast<Function>(  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
        reinterpret_cast<void*>(::GetProcAddress(user32, name)));
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

}  // namespace

int WindowDpi(HWND window) {
    if (const auto getDpiForWindow = UserFunction<GetDpiForWindowFunction>("GetDpiForWindow")) {
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) {
            return static_cast<int>(dpi);
        }
    }
    const WindowDc dc(window);
    return dc.get() != nullptr ? ::GetDeviceCaps(dc.get(), LOGPIXELSY) : USER_DEFAULT_SCREEN_DPI;
}

SIZE WindowSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi) {
    RECT r = {0, 0, clientWidth, clientHeight};
    const auto adjustForDpi =
        UserFunction<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    if (adjustForDpi == nullptr ||
        adjustForDpi(&r, style, FALSE, exStyle, static_cast<UINT>(dpi)) == 0) {
        ::AdjustWindowRectEx(&r, style, FALSE, exStyle);
    }
    return {r.right - r.left, r.bottom - r.top};
}

}  // namespace zelvan::win32
