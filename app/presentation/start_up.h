#pragma once

#include <optional>
#include <string>

#include "app/presentation/controls.h"

namespace zelvan {

class CodePage;

// What start-up asks of a toolkit's application object, in the order it asks. The exception box
// must work at every step, before Initialize included.
class StartUpSteps : public ExceptionBox {
  public:
    virtual void Initialize() = 0;
    // The main window gets a task-bar button of its own.
    virtual void ShowMainFormOnTaskBar() = 0;
    // Builds the main window from its design and sets the global Form1; the first form created
    // becomes the main window. On failure the global stays null.
    virtual void CreateForm1() = 0;
    // Builds the hidden second form and sets the global Form2; nothing shows it.
    virtual void CreateForm2() = 0;
    // Hands the path from the command line to the main window.
    virtual void OpenInForm1(const std::u16string& path) = 0;
    // Shows the main window as the process was started (normal, maximised or minimised) and
    // dispatches events until it is closed.
    virtual void Run() = 0;
};

// Starts the application: initialise, task-bar button, Form1, Form2, the command line's path if
// any, run. Whatever escapes a step is shown in the exception box (a standard exception with its
// message, any other with an empty text) and start-up ends there; a failure while opening the
// path is reported as a click's would be, and the window runs on. Always returns 0.
int StartUp(StartUpSteps& steps, const CodePage& codePage,
            const std::optional<std::u16string>& path);

}  // namespace zelvan
