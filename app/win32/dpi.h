#pragma once

#include <windows.h>

namespace zelvan::win32 {

// The pixels per inch of the screen a window is on. The per-window functions come with
// Windows 10; older systems have one value for every screen.
int WindowDpi(HWND window);

// The outer size of a window whose client area is `clientWidth` by `clientHeight` at `dpi`.
SIZE WindowSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi);

}  // namespace zelvan::win32
