/*
 * Lays out controls by arithmetic alone, with no toolkit calls. Anchored treats the horizontal and
 * vertical axes separately through one helper, and the scaling overloads for rectangles and sizes
 * pass each number through the integer one, so they share its rounding.
 */
#include "app/presentation/layout.h"

#include <algorithm>
#include <cstdint>

namespace zelvan {
namespace {

constexpr int kDesignDpi = 96;

struct Span {
    int start;
    int length;
};

// One axis: `nearAnchored` and `farAnchored` say which edges of the client area hold the span.
Span AnchoredSpan(Span designed, bool nearAnchored, bool farAnchored, int designedExtent,
                  int extent) {
    // Designed at 10 with length 80 in an extent of 100, the span has a far margin of 10. At
    // extent 150 the far edge is 140: anchored to both edges it becomes 130 long, anchored to the
    // far edge alone it starts at 60.
    const int farMargin = designedExtent - (designed.start + designed.length);
    const int farEdge = extent - farMargin;
    if (farAnchored && nearAnchored) {
        return {designed.start, std::max(0, farEdge - designed.start)};
    }
    if (farAnchored) {
        // Unlike the stretched length, this start is not clamped: in a small enough extent it
        // turns negative.
        return {farEdge - designed.length, designed.length};
    }
    return designed;
}

}  // namespace

Rect Anchored(const Rect& designed, Anchors anchors, Size designedClient, Size client) {
    const Span x = AnchoredSpan({designed.left, designed.width}, (anchors & akLeft) != 0,
                                (anchors & akRight) != 0, designedClient.width, client.width);
    const Span y = AnchoredSpan({designed.top, designed.height}, (anchors & akTop) != 0,
                                (anchors & akBottom) != 0, designedClient.height, client.height);
    return {x.start, y.start, x.length, y.length};
}

int ClientWidthShowing(const FormDesign& design, int right, int dpi) {
    // Starting at 0 means that a design without controls counts its whole client width as margin.
    int designedRight = 0;
    for (const ControlDesign& c : design.controls) {
        designedRight = std::max(designedRight, c.bounds.left + c.bounds.width);
    }
    // Only the margin is scaled, since `right` is already in screen pixels. A client 400 wide
    // whose rightmost control ends at 380 adds 30 at 144 dpi.
    return right + ScaledForDpi(design.client.width - designedRight, dpi);
}

int ScaledForDpi(int value, int dpi) {
    // Widened before multiplying, so the product cannot overflow int.
    const std::int64_t product = std::int64_t{value} * dpi;
    // Division truncates towards zero, so the half takes the product's sign: at 120 dpi, 6 gives
    // 7.5 and becomes 8, and -6 becomes -8.
    const std::int64_t half = product < 0 ? -kDesignDpi / 2 : kDesignDpi / 2;
    return static_cast<int>((product + half) / kDesignDpi);
}

Rect ScaledForDpi(const Rect& r, int dpi) {
    return {ScaledForDpi(r.left, dpi), ScaledForDpi(r.top, dpi), ScaledForDpi(r.width, dpi),
            ScaledForDpi(r.height, dpi)};
}

Size ScaledForDpi(Size s, int dpi) {
    return {ScaledForDpi(s.width, dpi), ScaledForDpi(s.height, dpi)};
}

}  // namespace zelvan
