#pragma once

#include <optional>
#include <string>

namespace zelvan::win32 {

// The extended form of a path: "\\?\" and the full path ("\\?\UNC\" for a share), which the
// system takes up to 32,767 units long and passes on without normalising it again. Nothing when
// the full path cannot be made (GetLastError tells why).
std::optional<std::wstring> ExtendedPath(const std::wstring& path);

}  // namespace zelvan::win32
