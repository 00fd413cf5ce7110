#include "app/qt/tform1.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QUrl>
#include <utility>
#include <vector>

#include "app/qt/zelvan_application.h"
#include "ui_tform1.h"

namespace zelvan {
namespace {

std::unique_ptr<Ui::TForm1> SetUpFromUi(QWidget& form) {
    auto ui = std::make_unique<Ui::TForm1>();
    ui->setupUi(&form);
    return ui;
}

// Links to other machines are not paths.
std::vector<std::u16string> DroppedLocalFiles(const QMimeData* data) {
    std::vector<std::u16string> files;
    if (data == nullptr) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            files.push_back(url.toLocalFile().toStdU16String());
        }
    }
    return files;
}

}  // namespace

TForm1::TForm1(const CodePage& codePage, QWidget* parent)
    : QWidget(parent),
      ui_(SetUpFromUi(*this)),
      design_(*this, Form1Design()),
      edit1_(*ui_->Edit1),
      label2_(*ui_->Label2),
      label3_(*ui_->Label3),
      label4_(*ui_->Label4),
      picker_(*this),
      actions_({edit1_, label2_, label3_, label4_, picker_, busyCursor_}, codePage) {
    // The edit box would insert a dropped file's URL as text; the form takes the drop instead.
    ui_->Edit1->setAcceptDrops(false);
    setAcceptDrops(true);
    ui_->Button1->setStyle(&buttonStyle_);
    ui_->Button2->setStyle(&buttonStyle_);

    connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui_->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
}

TForm1::~TForm1() {
    // The buttons outlive the members, as children of the form.
    ui_->Button1->setStyle(nullptr);
    ui_->Button2->setStyle(nullptr);
}

void TForm1::OpenFromCommandLine(const std::u16string& path) {
    actions_.OpenFromCommandLine(path);
}

void TForm1::Button1Click() {
    RunReportingExceptions([this] { actions_.Button1Click(); });
}

void TForm1::Button2Click() {
    RunReportingExceptions([this] { actions_.Button2Click(); });
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedLocalFiles(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    std::vector<std::u16string> files = DroppedLocalFiles(event->mimeData());
    if (files.empty()) {
        return;
    }
    event->acceptProposedAction();
    // The file manager waits for the drop to end before it lets go of its drag; the analysis
    // follows once it has.
    QMetaObject::invokeMethod(
        this,
        [this, dropped = std::move(files)] {
            RunReportingExceptions([&] { actions_.FilesDropped(dropped); });
        },
        Qt::QueuedConnection);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    design_.place(event->size());
    QWidget::resizeEvent(event);
}

}  // namespace zelvan
