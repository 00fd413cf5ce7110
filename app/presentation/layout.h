#pragma once

#include "app/presentation/form_design.h"

namespace zelvan {

// Where a control stands in a client area of `client` size, given where the design put it in
// one of `designed` size. An edge anchored to the right or bottom keeps its distance to that
// edge; a control anchored to both opposite edges stretches (never below zero), one anchored to
// the far edge only moves, and one anchored to neither keeps its place.
Rect Anchored(const Rect& designed, Anchors anchors, Size designedClient, Size client);

// The narrowest client width that shows a control ending at `right` whole, with the margin that
// the design keeps at its right edge (the room its rightmost control leaves), at `dpi`. A label
// sizes itself to its text, and in a wider font than the design's a line can outgrow the
// window: the window grows to this width rather than cut it.
int ClientWidthShowing(const FormDesign& design, int right, int dpi);

// A design length for a screen of `dpi` pixels per inch, rounded to nearest with halves away
// from zero, as the system scales dialog units.
int ScaledForDpi(int value, int dpi);
Rect ScaledForDpi(const Rect& r, int dpi);
Size ScaledForDpi(Size s, int dpi);

}  // namespace zelvan
