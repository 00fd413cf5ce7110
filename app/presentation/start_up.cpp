/*
 * Runs the start-up steps in a fixed order under one handler, so a failed step skips the later
 * ones.
 */
#include "app/presentation/start_up.h"

#include "app/presentation/exception_report.h"

namespace zelvan {

int StartUp(StartUpSteps& steps, const CodePage& codePage,
            const std::optional<std::u16string>& path) {
    try {
        steps.Initialize();
        steps.ShowMainFormOnTaskBar();
        steps.CreateForm1();
        steps.CreateForm2();
        if (path) {
            // Reported in here, a failed open does not reach the outer handler, which would skip
            // Run.
            RunReportingExceptions(steps, codePage, [&] { steps.OpenInForm1(*path); });
        }
        steps.Run();
    } catch (...) {
        steps.show(CurrentExceptionMessage(codePage));
    }
    return 0;
}

}  // namespace zelvan
