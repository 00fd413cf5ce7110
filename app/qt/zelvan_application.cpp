#include "app/qt/zelvan_application.h"

#include <QFileInfo>
#include <QMessageBox>
#include <exception>
#include <iostream>

namespace zelvan {

ZelvanApplication::ZelvanApplication(int& argc, char** argv)
    : QApplication(argc, argv), title_(ApplicationTitle(applicationFilePath())) {
    reporter_ = [this](const QString& message) { QMessageBox::critical(nullptr, title_, message); };
}

bool ZelvanApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
    }
    return false;
}

void ZelvanApplication::showException(const QString& message) const {
    reporter_(message);
}

namespace {

QString CurrentExceptionMessage() {
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        // Not a standard exception: it carries no message, so the box has no text.
        return QString();
    }
}

}  // namespace

void ReportCurrentException() {
    const QString message = CurrentExceptionMessage();
    if (const auto* application = qobject_cast<ZelvanApplication*>(QCoreApplication::instance())) {
        application->showException(message);
    } else if (QCoreApplication::instance() != nullptr) {
        QMessageBox::critical(nullptr, ApplicationTitle(QCoreApplication::applicationFilePath()),
                              message);
    } else {
        std::cerr << message.toLocal8Bit().constData() << '\n';
    }
}

void RunReportingExceptions(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        ReportCurrentException();
    }
}

QString ApplicationTitle(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).fileName();
    QString stem = name.left(name.indexOf(u'.'));
    if (stem.isEmpty()) {
        return stem;
    }
    return stem.left(1) + stem.mid(1).toLower();
}

}  // namespace zelvan
