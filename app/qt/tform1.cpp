#include "app/qt/tform1.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QResizeEvent>
#include <QUrl>
#include <optional>

#include "analysis/analyze_replay.h"
#include "app/qt/design_font.h"
#include "app/qt/zelvan_application.h"
#include "ui_tform1.h"

namespace zelvan {
namespace {

// Labels size themselves to their text, so that long result lines are never cut and the
// designed size holds with the designed font.
void SetCaption(QLabel& label, const QString& text) {
    label.setText(text);
    label.resize(label.sizeHint());
}

// The first local file among the dropped items; links to other machines are not paths.
std::optional<QString> DroppedLocalFile(const QMimeData* data) {
    if (data == nullptr) {
        return std::nullopt;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return std::nullopt;
}

}  // namespace

TForm1::TForm1(const CodePage& codePage, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      codePage_(codePage),
      openDialog1_(this) {
    setObjectName(QStringLiteral("Form1"));
    ui_->setupUi(this);
    PreferSansSerifFallback(*this);
    for (QLabel* label : {ui_->Label1, ui_->Label2, ui_->Label3, ui_->Label4}) {
        SetCaption(*label, label->text());
    }

    anchors_.stretch(*ui_->Edit1);
    anchors_.follow(*ui_->Button1);
    anchors_.stretch(*ui_->Button2);

    // The edit box would insert a dropped file's URL as text; the form takes the drop instead.
    ui_->Edit1->setAcceptDrops(false);
    setAcceptDrops(true);

    connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui_->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
}

TForm1::~TForm1() = default;

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedLocalFile(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    if (const std::optional<QString> path = DroppedLocalFile(event->mimeData())) {
        ui_->Edit1->setText(*path);
        event->acceptProposedAction();
    }
}

void TForm1::Button1Click() {
    RunReportingExceptions([this] {
        if (openDialog1_.run()) {
            ui_->Edit1->setText(openDialog1_.FileName());
        }
    });
}

void TForm1::Button2Click() {
    RunReportingExceptions([this] {
        auto sink = [this](ReportLine line, const std::u16string& text) {
            SetCaption(LineLabel(line), QString::fromStdU16String(text));
        };
        AnalyzeReplay(ui_->Edit1->text().toStdU16String(), codePage_, sink);
    });
}

QLabel& TForm1::LineLabel(ReportLine line) const {
    switch (line) {
        case ReportLine::level:
            return *ui_->Label2;
        case ReportLine::time:
            return *ui_->Label3;
        case ReportLine::points:
            break;
    }
    return *ui_->Label4;
}

void TForm1::resizeEvent(QResizeEvent* event) {
    anchors_.apply(event->size().width());
    QWidget::resizeEvent(event);
}

}  // namespace zelvan
