#pragma once

#include <span>
#include <string_view>

namespace zelvan {

// The stored designs of the two forms, as data that every toolkit's window is built from, so the
// windows cannot drift apart. Geometry is in pixels at 96 pixels per inch.

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int width = 0;
    int height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

// The edges of its form a control keeps its distance to when the form is resized.
enum Anchor : unsigned {
    akLeft = 1U << 0U,
    akTop = 1U << 1U,
    akRight = 1U << 2U,
    akBottom = 1U << 3U,
};
using Anchors = unsigned;

enum class ControlKind { label, edit, button };

struct ControlDesign {
    std::string_view name;
    ControlKind kind;
    Rect bounds;
    Anchors anchors;
    std::u16string_view caption;  // the text of an edit box
    int tabOrder;                 // -1 for controls that never take the focus
    // For a label that names another control (which has no caption of its own to be known by),
    // that control's name; screen readers read the label as the control's name.
    std::string_view labelFor;
};

struct FontDesign {
    std::u16string_view family;
    int height;     // in pixels at 96 per inch, negative: the character height without leading
    int pointSize;  // the same size for toolkits that count in points
};

struct FormDesign {
    std::string_view name;
    std::u16string_view caption;
    Size client;
    FontDesign font;
    std::span<const ControlDesign> controls;  // in the order the form creates them
};

// The main window: a path, "Select...", "ANALYZE" and the three lines.
const FormDesign& Form1Design();
// The second form: created at start-up, never shown.
const FormDesign& Form2Design();

}  // namespace zelvan
