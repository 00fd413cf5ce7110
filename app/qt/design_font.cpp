/*
 * Changes a copy of the form's font and sets it back whole.
 */
#include "app/qt/design_font.h"

#include <QFont>
#include <QWidget>

namespace zelvan {

void PreferSansSerifFallback(QWidget& form) {
    QFont font = form.font();
    font.setStyleHint(QFont::SansSerif);
    form.setFont(font);
}

}  // namespace zelvan
