#include "app/qt/run_application.h"

#include <array>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/presentation/command_line.h"
#include "app/presentation/start_up.h"
#include "app/qt/main_icon.h"
#include "app/qt/qt_controls.h"
#include "app/qt/tform1.h"
#include "app/qt/tform2.h"
#include "app/qt/zelvan_application.h"
#include "platform/code_page.h"

zelvan::TForm1* Form1 = nullptr;
zelvan::TForm2* Form2 = nullptr;

namespace zelvan {
namespace {

// The start-up steps over Qt. The forms go before the application object, and all of them
// before the code page they use.
class QtStartUp final : public StartUpSteps {
  public:
    QtStartUp(char* programPath, const CodePage& codePage)
        : argv_{programPath, nullptr}, codePage_(codePage) {}
    ~QtStartUp() override {
        Form2 = nullptr;
        Form1 = nullptr;
    }
    QtStartUp(const QtStartUp&) = delete;
    QtStartUp& operator=(const QtStartUp&) = delete;

    void Initialize() override {
        // Only the program's path: Qt's own options are not taken from the command line.
        application_ = std::make_unique<ZelvanApplication>(argc_, argv_.data());
        QApplication::setWindowIcon(MainIcon());
        // The desktop entry's id, which Wayland compositors match the window to.
        QGuiApplication::setDesktopFileName(QStringLiteral("zelvancup"));
    }
    // Every parentless window already has its own task-bar button under Qt.
    void ShowMainFormOnTaskBar() override {}
    void CreateForm1() override {
        form1_ = std::make_unique<TForm1>(codePage_);
        Form1 = form1_.get();
    }
    void CreateForm2() override {
        form2_ = std::make_unique<TForm2>();
        Form2 = form2_.get();
    }
    void OpenInForm1(const std::u16string& path) override { form1_->OpenFromCommandLine(path); }
    void Run() override {
        form1_->show();
        ZelvanApplication::exec();
    }
    void show(std::u16string_view message) override {
        if (application_) {
            application_->showException(ToQString(message));
        } else {
            std::cerr << ToQString(message).toLocal8Bit().constData() << '\n';
        }
    }

  private:
    int argc_ = 1;
    std::array<char*, 2> argv_;
    const CodePage& codePage_;
    std::unique_ptr<ZelvanApplication> application_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
};

}  // namespace

int RunApplication(int argc, char** argv) {
    const std::unique_ptr<CodePage> codePage = ReadSystemCodePage();
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(codePage->widen(argv[i]));
    }
    QtStartUp steps(argv[0], *codePage);
    return StartUp(steps, *codePage, PathFromCommandLine(arguments));
}

}  // namespace zelvan
