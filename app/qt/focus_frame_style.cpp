/*
 * Lets the base style draw first, then paints a ring over the panel of a button that is both
 * focused and enabled.
 */
#include "app/qt/focus_frame_style.h"

#include <QPainter>
#include <QStyleOption>

namespace zelvan {

void FocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const QStyle::State focused = State_HasFocus | State_Enabled;
    if (element != PE_PanelButtonCommand || (option->state & focused) != focused) {
        return;
    }
    // Inside the style's own frame, so that the button keeps its size and its look otherwise.
    constexpr int kFrame = 1;
    constexpr int kWidth = 2;
    const QRect inner = option->rect.adjusted(kFrame, kFrame, -kFrame, -kFrame);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    // With no pen and no antialiasing, each rectangle fills exactly its own pixels.
    painter->setBrush(option->palette.color(QPalette::Highlight));
    // For a 100 by 30 button the outer rectangle is 98 by 28 and the hole 94 by 24, leaving a band
    // two pixels wide.
    const QRegion ring =
        QRegion(inner).subtracted(QRegion(inner.adjusted(kWidth, kWidth, -kWidth, -kWidth)));
    for (const QRect& part : ring) {
        painter->drawRect(part);
    }
    painter->restore();
}

}  // namespace zelvan
