#pragma once

#include <QWidget>
#include <memory>

#include "analysis/analysis_report.h"
#include "app/qt/open_dialog.h"
#include "app/qt/right_edge_anchors.h"

class QLabel;

namespace Ui {
class TForm1;
}

namespace zelvan {

class CodePage;

// The main window: an edit box for a recording's path, "Select..." to pick one, "ANALYZE" to
// judge it, and three lines of result. It holds no logic of its own.
class TForm1 : public QWidget {
    Q_OBJECT

  public:
    // `codePage` is the one read at start-up; it must outlive the form.
    explicit TForm1(const CodePage& codePage, QWidget* parent = nullptr);
    ~TForm1() override;

    OpenDialog& OpenDialog1() { return openDialog1_; }

  public slots:
    void Button1Click();
    void Button2Click();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // A file dropped from a file manager fills the edit box as "Select..." would.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QLabel& LineLabel(ReportLine line) const;

    std::unique_ptr<Ui::TForm1> ui_;
    const CodePage& codePage_;
    OpenDialog openDialog1_;
    RightEdgeAnchors anchors_;
};

}  // namespace zelvan
