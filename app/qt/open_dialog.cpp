/*
 * Passes the remembered path to a replaceable runner and stores the result only when a file was
 * picked.
 */
#include "app/qt/open_dialog.h"

#include <QFileDialog>

namespace zelvan {

OpenDialog::OpenDialog(QWidget* parent) : parent_(parent), runner_(RunSystemOpenDialog) {}

bool OpenDialog::run() {
    std::optional<QString> picked = runner_(parent_, fileName_);
    if (!picked) {
        return false;
    }
    fileName_ = *std::move(picked);
    return true;
}

std::optional<QString> RunSystemOpenDialog(QWidget* parent, const QString& startFrom) {
    QString picked = QFileDialog::getOpenFileName(parent, QString(), startFrom);
    // Qt reports a cancelled dialog as a null string, which also counts as empty.
    if (picked.isEmpty()) {
        return std::nullopt;
    }
    return picked;
}

}  // namespace zelvan
