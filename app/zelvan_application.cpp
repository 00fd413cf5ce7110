/*
 * Exceptions that escape an event handler are caught in notify and handed as text to reporter_, by
 * default a critical message box titled with the name derived from the executable's path.
 */
#include "app/zelvan_application.h"

#include <QFileInfo>
#include <QMessageBox>
#include <exception>

namespace zelvan {

ZelvanApplication::ZelvanApplication(int& argc, char** argv)
    : QApplication(argc, argv), title_(ApplicationTitle(applicationFilePath())) {
    reporter_ = [this](const QString& message) { QMessageBox::critical(nullptr, title_, message); };
}

bool ZelvanApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // Not a standard exception: it carries no message, so the box has no text.
        showException(QString());
    }
    return false;
}

void ZelvanApplication::showException(const QString& message) const {
    reporter_(message);
}

QString ApplicationTitle(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).fileName();
    // left() with a negative count returns the whole string, so a name without a dot is kept
    // entire. "MyTOOL.v2.exe" is cut at its first dot to "MyTOOL" and comes out as "Mytool".
    const QString stem = name.left(name.indexOf(u'.'));
    if (stem.isEmpty()) {
        return stem;
    }
    return stem.left(1) + stem.mid(1).toLower();
}

}  // namespace zelvan
