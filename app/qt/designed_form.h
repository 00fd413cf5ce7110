#pragma once

#include <vector>

#include "app/presentation/form_design.h"

class QLabel;
class QSize;
class QString;
class QWidget;

namespace zelvan {

// What a Designer form cannot say of itself, added once the form is set up from its .ui: a
// sans-serif fallback for the designed font, labels sized to their text, and controls kept in
// place by the anchors of the shared design when the form is resized.
class DesignedForm {
  public:
    // Right after setupUi: the geometry found then is the designed one.
    DesignedForm(QWidget& form, const FormDesign& design);

    // Places the controls for a client area of `client` size by their anchors; labels keep the
    // size of their text.
    void place(const QSize& client) const;

  private:
    struct Control {
        QWidget* widget;
        Rect designed;
        Anchors anchors;
        bool keepsSize;
    };

    Size designedClient_;
    std::vector<Control> controls_;
};

// Labels size themselves to their text, so that long result lines are never cut.
void SetLabelText(QLabel& label, const QString& text);

}  // namespace zelvan
