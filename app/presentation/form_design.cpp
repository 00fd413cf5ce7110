#include "app/presentation/form_design.h"

#include <array>

namespace zelvan {
namespace {

// Tahoma 8 pt; toolkits that lack the family fall back to a sans-serif one.
constexpr FontDesign kDesignFont = {u"Tahoma", -11, 8};

// The labels keep the default anchors. Their sizes are those of their captions in the design
// font; the windows size labels to their text, so these only hold where that font is matched.
constexpr std::array kForm1Controls = {
    ControlDesign{"Label1",
                  ControlKind::label,
                  {16, 8, 77, 13},
                  akLeft | akTop,
                  u"Upload a rec file",
                  -1,
                  "Edit1"},
    ControlDesign{
        "Label2", ControlKind::label, {16, 136, 29, 13}, akLeft | akTop, u"Level:", -1, {}},
    ControlDesign{
        "Label3", ControlKind::label, {16, 155, 26, 13}, akLeft | akTop, u"Time:", -1, {}},
    ControlDesign{
        "Label4", ControlKind::label, {16, 174, 33, 13}, akLeft | akTop, u"Points:", -1, {}},
    ControlDesign{
        "Edit1", ControlKind::edit, {16, 27, 313, 21}, akLeft | akTop | akRight, u"", 0, {}},
    ControlDesign{
        "Button1", ControlKind::button, {335, 25, 75, 25}, akTop | akRight, u"Select...", 1, {}},
    ControlDesign{"Button2",
                  ControlKind::button,
                  {16, 54, 394, 59},
                  akLeft | akTop | akRight,
                  u"ANALYZE",
                  2,
                  {}},
};

const FormDesign kForm1 = {
    "Form1", u"ZelvanCup 4 Event 8 Points Calculator", {417, 222}, kDesignFont, kForm1Controls};

const FormDesign kForm2 = {"Form2", u"Form2", {643, 341}, kDesignFont, {}};

}  // namespace

const FormDesign& Form1Design() {
    return kForm1;
}

const FormDesign& Form2Design() {
    return kForm2;
}

}  // namespace zelvan
