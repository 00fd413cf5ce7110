/*
 * Gives the analysis the UTF-16 text of an input's path, in extended form only when the whole path
 * is too long. Nothing is changed on entering, so leaving has nothing to undo.
 */
#include "judge/recording_places.h"

#include <windows.h>

#include <system_error>

#include "platform/win32/spelt_path.h"

namespace zelvan {

struct RecordingPlaces::State {};

RecordingPlaces::RecordingPlaces(const CodePage& codePage) : codePage_(codePage) {}

RecordingPlaces::~RecordingPlaces() = default;

std::optional<std::u16string> RecordingPlaces::enter(const JudgeInput& input, std::string& reason) {
    if (!input.wholePathTooLong) {
        return PathText(input.path, codePage_);
    }
    const std::optional<std::wstring> extended = win32::SpeltPath(input.path);
    if (!extended) {
        reason = "cannot reach it: " +
                 std::system_category().message(static_cast<int>(::GetLastError()));
        return std::nullopt;
    }
    // A lone surrogate still yields no text here, and then reason stays as it was.
    return PathText(*extended, codePage_);
}

void RecordingPlaces::leave() {}

}  // namespace zelvan
