#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "app/presentation/form_design.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSize;
class QString;
class QWidget;

namespace zelvan {

// A Qt form built from its shared design: caption, client size and font, then each control
// with its object name, geometry, text and place in the tab order.
class DesignedForm {
  public:
    DesignedForm(QWidget& form, const FormDesign& design);

    QLabel& label(std::string_view name) const;
    QLineEdit& edit(std::string_view name) const;
    QPushButton& button(std::string_view name) const;

    // Places the controls for a client area of `client` size by their anchors; labels keep the
    // size of their text.
    void place(const QSize& client) const;

  private:
    // Owned here rather than by the Qt parent alone, and gone before the form itself.
    struct Control {
        const ControlDesign* design;
        std::unique_ptr<QWidget> widget;
    };

    QWidget& widget(std::string_view name) const;

    const FormDesign& design_;
    std::vector<Control> controls_;
};

// Labels size themselves to their text, so that long result lines are never cut.
void SetLabelText(QLabel& label, const QString& text);

}  // namespace zelvan
