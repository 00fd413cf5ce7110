#include "app/qt/qt_controls.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include "app/qt/designed_form.h"

namespace zelvan {

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string QtEditBox::text() const {
    return edit_.text().toStdU16String();
}

void QtEditBox::setText(std::u16string_view text) {
    edit_.setText(ToQString(text));
}

void QtLabel::setCaption(std::u16string_view text) {
    SetLabelText(label_, ToQString(text));
    // Painted now rather than when the event loop next runs: during an analysis it does not.
    // This paints what the resize left behind too, and dispatches no events.
    label_.repaint();
}

void QtBusyCursor::show() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void QtBusyCursor::hide() noexcept {
    QGuiApplication::restoreOverrideCursor();
}

QtFilePicker::QtFilePicker(QWidget& parent) : parent_(parent), runner_(RunSystemOpenDialog) {}

std::optional<std::u16string> QtFilePicker::pick(std::u16string_view startFrom) {
    const std::optional<QString> picked = runner_(&parent_, ToQString(startFrom));
    if (!picked) {
        return std::nullopt;
    }
    return picked->toStdU16String();
}

std::optional<QString> RunSystemOpenDialog(QWidget* parent, const QString& startFrom) {
    QString picked = QFileDialog::getOpenFileName(parent, QString(), startFrom);
    if (picked.isEmpty()) {
        return std::nullopt;
    }
    return picked;
}

}  // namespace zelvan
