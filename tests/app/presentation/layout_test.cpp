/*
 * Checks the arithmetic that places controls: how anchors move or stretch a rectangle when the
 * client area changes, how design lengths scale from 96 pixels per inch, and how wide a client
 * area must be to show a control with its margin. The functions are called directly with numbers,
 * so no window is needed. Two of the tests take their input from Form1Design and so also depend on
 * the design's own values.
 */
#include "app/presentation/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/presentation/form_design.h"

namespace zelvan {

// Stands outside the unnamed namespace so that gtest finds it by argument-dependent lookup and
// prints the numbers of a rectangle when a comparison fails.
void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

namespace {

// Throws when the name is missing, so a renamed control fails the test with a clear message. The
// result refers into form.controls and is not a copy.
const ControlDesign& DesignOf(const FormDesign& form, std::string_view name) {
    const auto found = std::ranges::find(form.controls, name, &ControlDesign::name);
    if (found == form.controls.end()) {
        throw std::logic_error("no control " + std::string(name) + " in " + std::string(form.name));
    }
    return *found;
}

// The row 417 wide has the designed width. At 517 the extra 100 pixels widen Edit1 from 313 to 413
// and Button2 from 394 to 494, while Button1 keeps its width and moves from 335 to 435. A change
// of height moves nothing here.
TEST(LayoutTest, Form1ControlsFollowTheirAnchorsWhenTheWindowIsResized) {
    const FormDesign& form = Form1Design();
    const struct {
        Size client;
        Rect edit, select, analyze;
    } cases[] = {
        {{517, 300}, {16, 27, 413, 21}, {435, 25, 75, 25}, {16, 54, 494, 59}},
        {{418, 222}, {16, 27, 314, 21}, {336, 25, 75, 25}, {16, 54, 395, 59}},
        {{417, 222}, {16, 27, 313, 21}, {335, 25, 75, 25}, {16, 54, 394, 59}},
        {{380, 100}, {16, 27, 276, 21}, {298, 25, 75, 25}, {16, 54, 357, 59}},
        // Narrower than the stretched controls' fixed parts: squeezed to nothing, never below.
        {{20, 222}, {16, 27, 0, 21}, {-62, 25, 75, 25}, {16, 54, 0, 59}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.client.width) + "x" + std::to_string(c.client.height));
        const auto place = [&](const char* name) {
            const ControlDesign& d = DesignOf(form, name);
            return Anchored(d.bounds, d.anchors, form.client, c.client);
        };
        EXPECT_EQ(place("Edit1"), c.edit);
        EXPECT_EQ(place("Button1"), c.select);
        EXPECT_EQ(place("Button2"), c.analyze);
        // The labels must keep their designed bounds at every size, even in the client area only
        // 20 wide.
        for (const char* label : {"Label1", "Label2", "Label3", "Label4"}) {
            EXPECT_EQ(place(label), DesignOf(form, label).bounds) << label;
        }
    }
}

// The client area grows by 50 in width and 30 in height. Anchored to top and bottom, the height
// goes from 40 to 70; to the bottom only, the top goes from 20 to 50; to all four sides, the width
// also goes from 30 to 80. Without anchors the rectangle stays where it was.
TEST(LayoutTest, VerticalAnchorsWorkLikeHorizontalOnes) {
    const Rect designed = {10, 20, 30, 40};
    const Size designedClient = {100, 100};
    const Size client = {150, 130};
    const struct {
        const char* what;
        Anchors anchors;
        Rect placed;
    } cases[] = {
        {"top and bottom", akLeft | akTop | akBottom, {10, 20, 30, 70}},
        {"bottom only", akLeft | akBottom, {10, 50, 30, 40}},
        {"all four", akLeft | akTop | akRight | akBottom, {10, 20, 80, 70}},
        {"none", 0, {10, 20, 30, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Anchored(designed, c.anchors, designedClient, client), c.placed);
    }
}

// A length is multiplied by dpi / 96. Exact halves separate the rounding rules: 19.5 gives 20 and
// -16.5 gives -17, where cutting off the fraction would give 19 and -16.
TEST(LayoutTest, DesignLengthsScaleWithTheScreensPixelsPerInchRoundingHalvesAway) {
    const struct {
        int value;
        int dpi;
        int scaled;
    } cases[] = {
        {417, 96, 417},  {417, 120, 521},  // 521.25
        {13, 144, 20},                     // 19.5
        {-11, 144, -17},                   // -16.5
        {-11, 120, -14},                   // -13.75
        {222, 192, 444}, {1, 72, 1},       // 0.75
        {0, 288, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.dpi));
        EXPECT_EQ(ScaledForDpi(c.value, c.dpi), c.scaled);
    }
    // Each of the four numbers is scaled and rounded by itself: 27 becomes 40.5 and then 41, and
    // 313 becomes 469.5 and then 470.
    EXPECT_EQ(ScaledForDpi(Rect{16, 27, 313, 21}, 144), (Rect{24, 41, 470, 32}));
    EXPECT_EQ(ScaledForDpi(Size{417, 222}, 120), (Size{521, 278}));
}

// Form1's rightmost controls end 7 pixels short of its edge at 96 per inch.
TEST(LayoutTest, AControlIsShownWholeWithTheDesignsRightMargin) {
    const struct {
        int right;
        int dpi;
        int width;
    } cases[] = {
        {410, 96, 417},
        {428, 96, 435},
        {642, 144, 653},  // the margin 10.5, rounded away from zero
        {0, 96, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.right) + " at " + std::to_string(c.dpi));
        EXPECT_EQ(ClientWidthShowing(Form1Design(), c.right, c.dpi), c.width);
    }
}

}  // namespace
}  // namespace zelvan
