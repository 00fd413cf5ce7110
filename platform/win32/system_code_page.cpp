#include <windows.h>

#include "platform/code_page.h"
#include "platform/win32/windows_code_page.h"

namespace zelvan {

// The ANSI code page is fixed for the life of the process, so reading it once is enough. On a
// system set to use UTF-8 as its ANSI code page this is UTF-8 too, through the same conversions.
std::unique_ptr<CodePage> ReadSystemCodePage() {
    return std::make_unique<WindowsCodePage>(::GetACP());
}

}  // namespace zelvan
