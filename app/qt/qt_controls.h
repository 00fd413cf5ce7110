#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "app/presentation/controls.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace zelvan {

// The presentation's controls over Qt widgets.

class QtEditBox final : public EditBox {
  public:
    explicit QtEditBox(QLineEdit& edit) : edit_(edit) {}
    std::u16string text() const override;
    void setText(std::u16string_view text) override;

  private:
    QLineEdit& edit_;
};

class QtLabel final : public Label {
  public:
    explicit QtLabel(QLabel& label) : label_(label) {}
    void setCaption(std::u16string_view text) override;

  private:
    QLabel& label_;
};

// Qt's override cursor: over every window of the application, whatever widget is under the
// mouse.
class QtBusyCursor final : public BusyCursor {
  public:
    void show() override;
    void hide() noexcept override;
};

// The system's file-open dialog over `parent`.
class QtFilePicker final : public FilePicker {
  public:
    // Shows a dialog over `parent` starting from `startFrom`; the picked path, or nothing on
    // cancel. Replaceable so that tests need no person to click.
    using Runner = std::function<std::optional<QString>(QWidget* parent, const QString& startFrom)>;

    explicit QtFilePicker(QWidget& parent);

    std::optional<std::u16string> pick(std::u16string_view startFrom) override;
    void setRunner(Runner runner) { runner_ = std::move(runner); }

  private:
    QWidget& parent_;
    Runner runner_;
};

// No filter, no title, no initial folder beyond `startFrom`.
std::optional<QString> RunSystemOpenDialog(QWidget* parent, const QString& startFrom);

QString ToQString(std::u16string_view text);

}  // namespace zelvan
