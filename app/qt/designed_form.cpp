#include "app/qt/designed_form.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/presentation/layout.h"
#include "app/qt/qt_controls.h"

namespace zelvan {
namespace {

QRect ToQRect(const Rect& r) {
    return {r.left, r.top, r.width, r.height};
}

// Most Linux systems lack the designed family; without the hint the font matcher may fall back
// to any family, serif included.
QFont DesignFont(const FontDesign& font) {
    QFont qfont(ToQString(font.family), font.pointSize);
    qfont.setStyleHint(QFont::SansSerif);
    return qfont;
}

std::unique_ptr<QWidget> MakeControl(QWidget& form, const ControlDesign& design) {
    switch (design.kind) {
        case ControlKind::label: {
            auto label = std::make_unique<QLabel>(&form);
            label->setTextFormat(Qt::PlainText);
            return label;
        }
        case ControlKind::edit:
            return std::make_unique<QLineEdit>(&form);
        case ControlKind::button: {
            auto button = std::make_unique<QPushButton>(&form);
            // Neither button is a default button: Enter and Esc in the edit box start nothing.
            button->setAutoDefault(false);
            button->setDefault(false);
            return button;
        }
    }
    throw std::logic_error("unknown control kind");
}

}  // namespace

DesignedForm::DesignedForm(QWidget& form, const FormDesign& design) : design_(design) {
    form.setObjectName(
        QString::fromLatin1(design.name.data(), static_cast<qsizetype>(design.name.size())));
    form.setWindowTitle(ToQString(design.caption));
    form.setFont(DesignFont(design.font));
    form.resize(design.client.width, design.client.height);

    for (const ControlDesign& c : design.controls) {
        std::unique_ptr<QWidget> owned = MakeControl(form, c);
        QWidget* w = owned.get();
        w->setObjectName(QString::fromLatin1(c.name.data(), static_cast<qsizetype>(c.name.size())));
        w->setGeometry(ToQRect(c.bounds));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            SetLabelText(*label, ToQString(c.caption));
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setText(ToQString(c.caption));
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            button->setText(ToQString(c.caption));
        }
        controls_.push_back({&c, std::move(owned)});
    }

    std::vector<const Control*> tabStops;
    for (const Control& c : controls_) {
        if (c.design->tabOrder >= 0) {
            tabStops.push_back(&c);
        }
    }
    std::sort(tabStops.begin(), tabStops.end(), [](const Control* a, const Control* b) {
        return a->design->tabOrder < b->design->tabOrder;
    });
    for (std::size_t i = 1; i < tabStops.size(); ++i) {
        QWidget::setTabOrder(tabStops[i - 1]->widget.get(), tabStops[i]->widget.get());
    }
}

QWidget& DesignedForm::widget(std::string_view name) const {
    for (const Control& c : controls_) {
        if (c.design->name == name) {
            return *c.widget;
        }
    }
    throw std::logic_error("no control " + std::string(name));
}

QLabel& DesignedForm::label(std::string_view name) const {
    return *qobject_cast<QLabel*>(&widget(name));
}

QLineEdit& DesignedForm::edit(std::string_view name) const {
    return *qobject_cast<QLineEdit*>(&widget(name));
}

QPushButton& DesignedForm::button(std::string_view name) const {
    return *qobject_cast<QPushButton*>(&widget(name));
}

void DesignedForm::place(const QSize& client) const {
    for (const Control& c : controls_) {
        const QRect placed = ToQRect(Anchored(c.design->bounds, c.design->anchors, design_.client,
                                              {client.width(), client.height()}));
        if (c.design->kind == ControlKind::label) {
            c.widget->move(placed.topLeft());
        } else {
            c.widget->setGeometry(placed);
        }
    }
}

void SetLabelText(QLabel& label, const QString& text) {
    label.setText(text);
    label.resize(label.sizeHint());
}

}  // namespace zelvan
