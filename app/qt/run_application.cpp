#include "app/qt/run_application.h"

#include <memory>

#include "app/qt/main_icon.h"
#include "app/qt/tform1.h"
#include "app/qt/tform2.h"
#include "app/qt/zelvan_application.h"
#include "platform/code_page.h"

zelvan::TForm1* Form1 = nullptr;
zelvan::TForm2* Form2 = nullptr;

namespace zelvan {

int RunApplication(char* programPath) {
    int argc = 1;
    char* argv[] = {programPath, nullptr};
    // Declared outside the guard so that the exception box still has its application, and the
    // forms go before the application object and the code page they use.
    std::unique_ptr<ZelvanApplication> application;
    std::unique_ptr<CodePage> codePage;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    try {
        application = std::make_unique<ZelvanApplication>(argc, argv);
        QApplication::setWindowIcon(MainIcon());
        // Every parentless window already has its own task-bar button under Qt, so the main
        // window needs no setting for it.
        codePage = ReadSystemCodePage();
        form1 = std::make_unique<TForm1>(*codePage);
        Form1 = form1.get();
        form2 = std::make_unique<TForm2>();
        Form2 = form2.get();
        form1->show();
        ZelvanApplication::exec();
    } catch (...) {
        // A standard exception shows its message, any other an empty box; without an
        // application object the message goes to standard error.
        ReportCurrentException();
    }
    Form2 = nullptr;
    Form1 = nullptr;
    return 0;
}

}  // namespace zelvan
