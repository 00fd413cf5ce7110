#pragma once

#include <QApplication>
#include <QString>
#include <functional>

namespace zelvan {

// The application object: reports an exception that escapes an event handler in the exception
// box and lets the event loop go on, as a failed event must not end the program.
class ZelvanApplication : public QApplication {
    Q_OBJECT

  public:
    // Shows one exception's message; replaceable so that tests need no person to close a box.
    using ExceptionReporter = std::function<void(const QString& message)>;

    ZelvanApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The caption of the exception box, made from the executable's file name.
    const QString& title() const { return title_; }

    void showException(const QString& message) const;
    // An empty reporter brings the modal box back.
    void setExceptionReporter(ExceptionReporter reporter) { reporter_ = std::move(reporter); }

  private:
    QString title_;
    ExceptionReporter reporter_;
};

// Reports the exception being handled in the exception box of the running ZelvanApplication
// (a plain box without one, standard error without any application). Call only from a catch.
void ReportCurrentException();

// Runs a click handler and reports what escapes it. Qt's signal dispatch is not built for
// exceptions passing through it, so handlers must not let one out.
void RunReportingExceptions(const std::function<void()>& handler);

// The platform's default title: the file name without its folder and without everything from
// its first full stop on, every character after the first in lower case.
QString ApplicationTitle(const QString& executablePath);

}  // namespace zelvan
