#include "app/win32/win32_controls.h"

#include <cderr.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "app/win32/designed_window.h"
#include "app/win32/wide_text.h"

namespace zelvan::win32 {
namespace {

// Room for the longest path the system takes, whatever the dialog starts from.
constexpr std::size_t kPathRoom = 32768;

}  // namespace

std::u16string WindowText(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return ToUtf16(text);
}

std::u16string Win32EditBox::text() const {
    return WindowText(edit_);
}

void Win32EditBox::setText(std::u16string_view text) {
    ::SetWindowTextW(edit_, ToWide(text).c_str());
}

void Win32Label::setCaption(std::u16string_view text) {
    form_.showLabelText(label_, text);
}

void Win32BusyCursor::show() {
    previous_ = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}

void Win32BusyCursor::hide() noexcept {
    ::SetCursor(previous_);
}

std::optional<std::u16string> Win32FilePicker::pick(std::u16string_view startFrom) {
    std::vector<wchar_t> path(std::max(kPathRoom, startFrom.size() + 1), L'\0');
    std::copy(startFrom.begin(), startFrom.end(), path.begin());

    // No filter, no title, no initial folder: the system's defaults, as resizable as it allows.
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (::GetOpenFileNameW(&dialog) == 0) {
        // A start the dialog cannot show (a name given on the command line, say) must not keep
        // it from opening at all.
        if (::CommDlgExtendedError() != FNERR_INVALIDFILENAME || path[0] == L'\0') {
            return std::nullopt;
        }
        std::fill(path.begin(), path.end(), L'\0');
        if (::GetOpenFileNameW(&dialog) == 0) {
            return std::nullopt;
        }
    }
    return ToUtf16(path.data());
}

}  // namespace zelvan::win32
