/*
 * Records each control's right margin once and reapplies it for every new container width.
 */
#include "app/qt/right_edge_anchors.h"

#include <QWidget>
#include <algorithm>

namespace zelvan {

void RightEdgeAnchors::stretch(QWidget& control) {
    add(control, true);
}

void RightEdgeAnchors::follow(QWidget& control) {
    add(control, false);
}

void RightEdgeAnchors::add(QWidget& control, bool stretches) {
    const QRect r = control.geometry();
    // The control needs a parent here. In a container 300 wide, one at 200 with width 80 has
    // margin 20; at 360 it either moves to 260 or stretches to 140.
    const int rightMargin = control.parentWidget()->width() - (r.x() + r.width());
    anchored_.push_back({&control, rightMargin, stretches});
}

void RightEdgeAnchors::apply(int containerWidth) const {
    for (const Anchored& a : anchored_) {
        // Starts from the current geometry, so top and height stay as they are.
        QRect r = a.control->geometry();
        const int right = containerWidth - a.rightMargin;
        if (a.stretches) {
            // A window narrower than the design squeezes the control to nothing, never below.
            r.setWidth(std::max(0, right - r.x()));
        } else {
            r.moveLeft(right - r.width());
        }
        a.control->setGeometry(r);
    }
}

}  // namespace zelvan
