/*
 * Builds each Designer form into a bare QWidget and compares it with the FormDesign of the same
 * form: first the window's own properties, then the names of its controls in order, then each
 * control's kind, geometry, caption and label buddy, and last the tab order. The overloads of
 * KindName and TabStops bring the Qt side and the design side to the same strings, so that a
 * failed comparison prints readable names. Both forms go through one loop, each on a fresh widget.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/presentation/form_design.h"
#include "app/qt/qt_controls.h"
#include "app_test_support.h"
#include "ui_tform1.h"
#include "ui_tform2.h"

namespace zelvan {
namespace {

std::string KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::label:
            return "label";
        case ControlKind::edit:
            return "edit";
        case ControlKind::button:
            return "button";
    }
    return "unknown";
}

// A widget that is none of the three kinds gives its Qt class name: a QCheckBox gives "QCheckBox",
// which equals no design kind, so the comparison fails and tells what was found.
std::string KindName(const QWidget& widget) {
    if (qobject_cast<const QLabel*>(&widget) != nullptr) {
        return KindName(ControlKind::label);
    }
    if (qobject_cast<const QLineEdit*>(&widget) != nullptr) {
        return KindName(ControlKind::edit);
    }
    if (qobject_cast<const QPushButton*>(&widget) != nullptr) {
        return KindName(ControlKind::button);
    }
    return widget.metaObject()->className();
}

QString Text(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return label->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        return edit->text();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
        return button->text();
    }
    return {};
}

// The length is passed along because a string_view need not end in a null character.
QString QtName(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The controls Tab visits, in order, from the form's focus chain.
std::vector<QString> TabStops(QWidget& form) {
    std::vector<QString> stops;
    // The focus chain is a ring, so coming back to the form ends the walk; the form itself is not
    // counted.
    for (QWidget* w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain()) {
        // TabFocus is one bit of the policy: StrongFocus contains it and counts as a stop,
        // ClickFocus and NoFocus do not.
        if ((w->focusPolicy() & Qt::TabFocus) != 0) {
            stops.push_back(w->objectName());
        }
    }
    return stops;
}

// A negative tabOrder keeps a control out of the list. Orders 2, -1 and 0 give the third control's
// name, then the first's. Pointers are sorted, so the design keeps its order of creation, which
// the test compares separately.
std::vector<QString> TabStops(const FormDesign& design) {
    std::vector<const ControlDesign*> stops;
    for (const ControlDesign& c : design.controls) {
        if (c.tabOrder >= 0) {
            stops.push_back(&c);
        }
    }
    std::sort(stops.begin(), stops.end(), [](const ControlDesign* a, const ControlDesign* b) {
        return a->tabOrder < b->tabOrder;
    });
    std::vector<QString> names;
    names.reserve(stops.size());
    for (const ControlDesign* c : stops) {
        names.push_back(QtName(c->name));
    }
    return names;
}

// The Qt window is built from its Designer forms, the Windows window from the shared designs;
// the two must describe the same forms.
TEST(DesignerFormsTest, MatchTheSharedDesigns) {
    // The Ui object may be a temporary: setupUi makes the controls children of the form, which
    // owns and deletes them.
    const struct {
        const char* file;
        std::function<void(QWidget&)> setUp;
        const FormDesign& design;
    } cases[] = {
        {"tform1.ui", [](QWidget& form) { Ui::TForm1().setupUi(&form); }, Form1Design()},
        {"tform2.ui", [](QWidget& form) { Ui::TForm2().setupUi(&form); }, Form2Design()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QWidget form;
        c.setUp(form);

        EXPECT_EQ(form.objectName(), QtName(c.design.name));
        EXPECT_EQ(form.windowTitle(), ToQString(c.design.caption));
        EXPECT_EQ(form.size(), QSize(c.design.client.width, c.design.client.height));
        EXPECT_EQ(form.font().family(), ToQString(c.design.font.family));
        EXPECT_EQ(form.font().pointSize(), c.design.font.pointSize);

        // The same controls in the same order of creation, nothing more.
        std::vector<QString> built;
        // Direct children only, so that widgets a control might hold inside itself are not taken
        // for controls of the form.
        for (const QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            built.push_back(w->objectName());
        }
        std::vector<QString> designed;
        for (const ControlDesign& control : c.design.controls) {
            designed.push_back(QtName(control.name));
        }
        EXPECT_EQ(built, designed);

        for (const ControlDesign& control : c.design.controls) {
            SCOPED_TRACE(std::string(control.name));
            const auto* w =
                form.findChild<QWidget*>(QtName(control.name), Qt::FindDirectChildrenOnly);
            // Recording the failure and moving on keeps the null pointer from being used below and
            // still checks the remaining controls.
            if (w == nullptr) {
                ADD_FAILURE() << "missing from the form";
                continue;
            }
            EXPECT_EQ(KindName(*w), KindName(control.kind));
            const Rect& b = control.bounds;
            EXPECT_EQ(w->geometry(), QRect(b.left, b.top, b.width, b.height));
            EXPECT_EQ(Text(*w), ToQString(control.caption));
            // The label that names a control for screen readers is its buddy.
            if (const auto* label = qobject_cast<const QLabel*>(w)) {
                // A label without a buddy gives a null QString, which equals an empty one, so it
                // matches only a design whose labelFor is empty.
                EXPECT_EQ(label->buddy() != nullptr ? label->buddy()->objectName() : QString(),
                          QtName(control.labelFor));
            }
        }
        EXPECT_EQ(TabStops(form), TabStops(c.design));
    }
}

}  // namespace
}  // namespace zelvan
