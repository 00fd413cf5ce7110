#pragma once

#include <QWidget>
#include <memory>

#include "app/qt/designed_form.h"

namespace Ui {
class TForm2;
}

namespace zelvan {

// The second form: created at start-up, never shown, never used.
class TForm2 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

  private:
    std::unique_ptr<Ui::TForm2> ui_;
    DesignedForm design_;
};

}  // namespace zelvan
