#pragma once

#include <functional>
#include <string>

#include "app/presentation/controls.h"

namespace zelvan {

class CodePage;

// The text the exception box shows for the exception being handled: a standard exception's
// message, widened with `codePage`; any other exception carries none, so the box is empty.
// Call only from a catch.
std::u16string CurrentExceptionMessage(const CodePage& codePage);

// Runs an event's handler and shows what escapes it in `box`; the window goes on. Toolkits call
// handlers through this, as exceptions must not pass through their event dispatch.
void RunReportingExceptions(ExceptionBox& box, const CodePage& codePage,
                            const std::function<void()>& handler);

}  // namespace zelvan
