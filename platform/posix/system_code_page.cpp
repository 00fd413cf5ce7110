#include "platform/code_page.h"

namespace zelvan {

// File names and texts on these systems are UTF-8 in practice; the locale is not consulted.
std::unique_ptr<CodePage> ReadSystemCodePage() {
    return std::make_unique<Utf8CodePage>();
}

}  // namespace zelvan
