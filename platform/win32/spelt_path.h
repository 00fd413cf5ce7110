#pragma once

#include <optional>
#include <string>

namespace zelvan::win32 {

// The extended form ("\\?\C:\..." or "\\?\UNC\server\share\...") of a path, which names the
// entry exactly as its last name is spelt. A plain path goes through the system's normalising,
// which trims a trailing dot or blank from the last name ("b.rec." opens "b.rec") and turns
// reserved names in any folder ("nul.rec", "COM1.rec") into devices: a file with such a name
// could not be reached at all, or another would be read in its place. So only the folders
// before the last name are made full by the system, as it resolves any path (the current
// folder, ".", "..", "/"), and the last name is appended as it is.
//
// A path in the extended, device or native namespace ("\\?\", "\\.\", "\??\") is the system's
// own already and is kept as it is; so is a path whose last name is "." or "..", which only
// the normalising can resolve. Nothing when the full path cannot be made (GetLastError tells
// why).
std::optional<std::wstring> SpeltPath(const std::wstring& path);

}  // namespace zelvan::win32
