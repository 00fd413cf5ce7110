/*
 * Turns exceptions that escape event and click handlers into a message for the user.
 * ReportCurrentException and RunReportingExceptions both go through CurrentApplicationBox, which
 * looks for the application object only when there is something to show. Under a ZelvanApplication
 * the text travels on through showException to reporter_, so a replaced reporter receives it as
 * well.
 */
#include "app/qt/zelvan_application.h"

#include <QFileInfo>
#include <QMessageBox>
#include <iostream>

#include "app/presentation/application_title.h"
#include "app/presentation/exception_report.h"
#include "app/qt/qt_controls.h"
#include "platform/code_page.h"

namespace zelvan {
namespace {

// The running ZelvanApplication's box; a plain box under another application object, standard
// error without any.
class CurrentApplicationBox final : public ExceptionBox {
  public:
    void show(std::u16string_view message) override {
        const QString text = ToQString(message);
        // The cast gives null both for another kind of application and for none, so the next
        // branch asks for the instance again.
        if (const auto* app = qobject_cast<ZelvanApplication*>(QCoreApplication::instance())) {
            app->showException(text);
        } else if (QCoreApplication::instance() != nullptr) {
            QMessageBox::critical(nullptr,
                                  ApplicationTitle(QCoreApplication::applicationFilePath()), text);
        } else {
            std::cerr << text.toLocal8Bit().constData() << '\n';
        }
    }
};

}  // namespace

ZelvanApplication::ZelvanApplication(int& argc, char** argv)
    : QApplication(argc, argv), title_(ApplicationTitle(applicationFilePath())) {
    reporter_ = [this](const QString& message) { QMessageBox::critical(nullptr, title_, message); };
}

bool ZelvanApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Called inside the catch because the message is taken from the exception being handled.
        ReportCurrentException();
    }
    // Reached only after an exception: the event counts as not handled.
    return false;
}

void ZelvanApplication::showException(const QString& message) const {
    reporter_(message);
}

// Exception messages are 8-bit texts in the code page, which is UTF-8 wherever Qt is the window.
void ReportCurrentException() {
    CurrentApplicationBox box;
    box.show(CurrentExceptionMessage(Utf8CodePage()));
}

void RunReportingExceptions(const std::function<void()>& handler) {
    CurrentApplicationBox box;
    zelvan::RunReportingExceptions(box, Utf8CodePage(), handler);
}

QString ApplicationTitle(const QString& executablePath) {
    // The overload for UTF-16 strings does the cutting; Qt only supplies the lower-casing.
    const std::u16string title = ApplicationTitle(
        executablePath.toStdU16String(),
        [](std::u16string_view text) { return ToQString(text).toLower().toStdU16String(); });
    return ToQString(title);
}

}  // namespace zelvan
