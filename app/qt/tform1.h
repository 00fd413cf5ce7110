#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "app/presentation/form1_actions.h"
#include "app/qt/designed_form.h"
#include "app/qt/focus_frame_style.h"
#include "app/qt/qt_controls.h"

namespace Ui {
class TForm1;
}

namespace zelvan {

class CodePage;

// The main window: an edit box for a recording's path, "Select..." to pick one, "ANALYZE" to
// judge it, and three lines of result. Only the widgets and their events live here; what a
// click does is Form1Actions'.
class TForm1 : public QWidget {
    Q_OBJECT

  public:
    // `codePage` is the one read at start-up; it must outlive the form.
    explicit TForm1(const CodePage& codePage, QWidget* parent = nullptr);
    ~TForm1() override;

    QtFilePicker& OpenDialog1() { return picker_; }
    // The path given at start-up; what escapes is the caller's to report.
    void OpenFromCommandLine(const std::u16string& path);

  public slots:
    void Button1Click();
    void Button2Click();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // A file dropped from a file manager is opened and analysed.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    FocusFrameStyle buttonStyle_;
    std::unique_ptr<Ui::TForm1> ui_;
    DesignedForm design_;
    QtEditBox edit1_;
    QtLabel label2_;
    QtLabel label3_;
    QtLabel label4_;
    QtFilePicker picker_;
    QtBusyCursor busyCursor_;
    Form1Actions actions_;
};

}  // namespace zelvan
