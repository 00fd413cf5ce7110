#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace zelvan::win32 {

// Owners for the system's file and search handles, so that every path out of a function closes
// what it opened.

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

struct SearchCloser {
    void operator()(HANDLE search) const { ::FindClose(search); }
};
using UniqueSearch = std::unique_ptr<std::remove_pointer_t<HANDLE>, SearchCloser>;

// The opening calls fail with INVALID_HANDLE_VALUE, not null, and that value is a real handle to
// the process itself: the owners hold null instead, so that they test false and close nothing.
inline UniqueHandle OwnHandle(HANDLE handle) {
    return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

inline UniqueSearch OwnSearch(HANDLE search) {
    return UniqueSearch(search == INVALID_HANDLE_VALUE ? nullptr : search);
}

}  // namespace zelvan::win32
