#pragma once

#include <QWidget>

#include "app/qt/designed_form.h"

namespace zelvan {

// The second form: created at start-up, never shown, never used.
class TForm2 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

  private:
    DesignedForm design_;
};

}  // namespace zelvan
