#pragma once

#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace zelvan {

// A Windows code page through the system's own conversions, with no flags: narrowing maps a
// character the code page lacks to its best-fit character where it has one, else to its default
// character; widening maps invalid input to the code page's replacement.
class WindowsCodePage final : public CodePage {
  public:
    explicit WindowsCodePage(unsigned int codePage) : codePage_(codePage) {}

    std::string narrow(std::u16string_view text) const override;
    std::u16string widen(std::string_view text) const override;

  private:
    unsigned int codePage_;
};

}  // namespace zelvan
