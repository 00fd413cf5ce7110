/*
 * Turns what a handler throws into a box message, rethrowing the exception in flight so that one
 * function sorts the types.
 */
#include "app/presentation/exception_report.h"

#include <exception>

#include "platform/code_page.h"

namespace zelvan {

std::u16string CurrentExceptionMessage(const CodePage& codePage) {
    try {
        // With no exception being handled, this would end the program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        return codePage.widen(e.what());
    } catch (...) {
        return std::u16string();
    }
}

void RunReportingExceptions(ExceptionBox& box, const CodePage& codePage,
                            const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        box.show(CurrentExceptionMessage(codePage));
    }
}

}  // namespace zelvan
