#include "app/qt/tform2.h"

#include "app/qt/design_font.h"
#include "ui_tform2.h"

namespace zelvan {

TForm2::TForm2(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TForm2>()) {
    setObjectName(QStringLiteral("Form2"));
    ui_->setupUi(this);
    PreferSansSerifFallback(*this);
}

TForm2::~TForm2() = default;

}  // namespace zelvan
