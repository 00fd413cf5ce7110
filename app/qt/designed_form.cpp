/*
 * Captures a form's geometry once and computes every later layout from that record, not from the
 * current positions. Repeated resizes therefore build up no error, and a control squeezed to zero
 * width regains its size when the window grows.
 */
#include "app/qt/designed_form.h"

#include <QFont>
#include <QLabel>
#include <QWidget>
#include <stdexcept>
#include <string>

#include "app/presentation/layout.h"

namespace zelvan {

DesignedForm::DesignedForm(QWidget& form, const FormDesign& design)
    : designedClient_{form.width(), form.height()} {
    // Most Linux systems lack the designed family; without the hint the font matcher may fall
    // back to any family, serif included.
    QFont font = form.font();
    font.setStyleHint(QFont::SansSerif);
    // Set before the labels are measured below, because their size hints depend on the font.
    form.setFont(font);

    for (const ControlDesign& c : design.controls) {
        const QString name =
            QString::fromLatin1(c.name.data(), static_cast<qsizetype>(c.name.size()));
        // Only direct children are searched, so the geometry read below is relative to the form
        // itself, as the anchors need.
        auto* widget = form.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        if (widget == nullptr) {
            throw std::logic_error("no control " + std::string(c.name) + " in " +
                                   std::string(design.name));
        }
        // Read before the labels are resized, so a label's recorded width is the designed one.
        const QRect r = widget->geometry();
        controls_.push_back({widget,
                             {r.x(), r.y(), r.width(), r.height()},
                             c.anchors,
                             c.kind == ControlKind::label});
    }
    for (QLabel* label : form.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        SetLabelText(*label, label->text());
    }
}

void DesignedForm::place(const QSize& client) const {
    for (const Control& c : controls_) {
        const Rect placed =
            Anchored(c.designed, c.anchors, designedClient_, {client.width(), client.height()});
        // A label is only moved, as setGeometry would put back the designed width and could cut
        // its text.
        if (c.keepsSize) {
            c.widget->move(placed.left, placed.top);
        } else {
            c.widget->setGeometry(placed.left, placed.top, placed.width, placed.height);
        }
    }
}

void SetLabelText(QLabel& label, const QString& text) {
    label.setText(text);
    label.resize(label.sizeHint());
}

}  // namespace zelvan
