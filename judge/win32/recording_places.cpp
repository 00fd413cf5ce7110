#include "judge/recording_places.h"

#include <windows.h>

#include <system_error>

#include "judge/win32/extended_path.h"

namespace zelvan {

namespace win32 {

std::optional<std::wstring> ExtendedPath(const std::wstring& path) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return std::nullopt;
    }
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
        return std::nullopt;
    }
    full.resize(length);
    if (full.rfind(L"\\\\?\\", 0) == 0) {
        return full;
    }
    if (full.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

}  // namespace win32

struct RecordingPlaces::State {};

RecordingPlaces::RecordingPlaces(const CodePage& codePage) : codePage_(codePage) {}

RecordingPlaces::~RecordingPlaces() = default;

std::optional<std::u16string> RecordingPlaces::enter(const JudgeInput& input, std::string& reason) {
    if (!input.wholePathTooLong) {
        return PathText(input.path, codePage_);
    }
    const std::optional<std::wstring> extended = win32::ExtendedPath(input.path);
    if (!extended) {
        reason = "cannot reach it: " +
                 std::system_category().message(static_cast<int>(::GetLastError()));
        return std::nullopt;
    }
    return PathText(*extended, codePage_);
}

void RecordingPlaces::leave() {}

}  // namespace zelvan
