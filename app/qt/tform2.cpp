#include "app/qt/tform2.h"

namespace zelvan {

TForm2::TForm2(QWidget* parent) : QWidget(parent), design_(*this, Form2Design()) {}

TForm2::~TForm2() = default;

}  // namespace zelvan
