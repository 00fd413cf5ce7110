/*
 * Fills the form with its generated widgets before design_ is constructed on it, an order fixed by
 * the members' declaration order.
 */
#include "app/qt/tform2.h"

#include "ui_tform2.h"

namespace zelvan {
namespace {

std::unique_ptr<Ui::TForm2> SetUpFromUi(QWidget& form) {
    auto ui = std::make_unique<Ui::TForm2>();
    ui->setupUi(&form);
    return ui;
}

}  // namespace

TForm2::TForm2(QWidget* parent)
    : QWidget(parent), ui_(SetUpFromUi(*this)), design_(*this, Form2Design()) {}

TForm2::~TForm2() = default;

}  // namespace zelvan
