#include "platform/file_exists.h"

#include <windows.h>

#include <optional>
#include <string>

#include "platform/system_path.h"
#include "platform/win32/file_checks.h"
#include "platform/win32/handles.h"

namespace zelvan {
namespace {

// A link's own attributes say nothing of its target: open the target without asking for its data
// (no sharing conflict, no effect on the file) and look at what the handle reaches. A dangling
// link cannot be opened.
bool LinkLeadsToRegularFile(const std::wstring& path) {
    const win32::UniqueHandle target = win32::OwnHandle(
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return target && win32::IsRegularFile(target.get());
}

// When the attributes cannot be read (a locked file, a folder that may be listed but not
// entered), the folder listing still shows the entry. Its links cannot be followed from here, so
// an entry that is not a folder counts. The search takes wildcards, which no file name holds, so a
// path with one names no file.
bool FoundInFolderListing(const std::wstring& path) {
    const std::size_t nameStart = path.rfind(L"\\\\?\\", 0) == 0 ? 4 : 0;
    if (path.find_first_of(L"*?<>\"", nameStart) != std::wstring::npos) {
        return false;
    }
    WIN32_FIND_DATAW found{};
    const win32::UniqueSearch search = win32::OwnSearch(::FindFirstFileW(path.c_str(), &found));
    return search && !win32::IsFolderOrDevice(found.dwFileAttributes);
}

}  // namespace

bool FileExists(std::u16string_view path) {
    const std::optional<SystemPath> wide = ToSystemPath(path);
    if (!wide || wide->empty() || win32::ReachesDevice(*wide)) {
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(wide->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
            error == ERROR_INVALID_NAME) {
            return false;
        }
        return FoundInFolderListing(*wide);
    }
    if (win32::IsFolderOrDevice(attributes)) {
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return LinkLeadsToRegularFile(*wide);
    }
    return true;
}

}  // namespace zelvan
