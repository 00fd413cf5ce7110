#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvan {

// What the presentation needs of a toolkit's controls; each window implements these over its
// own widgets, and tests over plain values.

class EditBox {
  public:
    virtual ~EditBox() = default;
    virtual std::u16string text() const = 0;
    virtual void setText(std::u16string_view text) = 0;
};

// A label sizes itself to its text, so that no result line is ever cut, and shows a new text
// at once: a line written in the middle of a click is on the screen before the click goes on,
// although the window takes no events meanwhile.
class Label {
  public:
    virtual ~Label() = default;
    virtual void setCaption(std::u16string_view text) = 0;
};

// The system's file-open dialog, run modally with no filter; the picked file's full path, or
// nothing when the user cancels.
class FilePicker {
  public:
    virtual ~FilePicker() = default;
    virtual std::optional<std::u16string> pick(std::u16string_view startFrom) = 0;
};

// The system's busy cursor over the window, for work done inside a click, while the window takes
// no input. hide() brings back the cursor that show() replaced.
class BusyCursor {
  public:
    virtual ~BusyCursor() = default;
    virtual void show() = 0;
    virtual void hide() noexcept = 0;
};

// The application's modal error box: an error icon, an OK button, the application's title as
// its caption.
class ExceptionBox {
  public:
    virtual ~ExceptionBox() = default;
    virtual void show(std::u16string_view message) = 0;
};

}  // namespace zelvan
