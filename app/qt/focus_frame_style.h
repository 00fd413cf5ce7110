#pragma once

#include <QProxyStyle>

namespace zelvan {

// The application's own style, with a focused push button's frame made thicker in the palette's
// highlight colour. Enter presses the focused button, and the style's one-pixel frame does not
// show at a glance which one that is.
class FocusFrameStyle final : public QProxyStyle {
  public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

}  // namespace zelvan
