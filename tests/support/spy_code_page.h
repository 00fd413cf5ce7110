#pragma once

#include <string>
#include <string_view>

#include "platform/code_page.h"

namespace zelvan::testing {

// UTF-8 that counts its calls and, once armed, throws from narrow() after `narrowsBeforeThrow`
// successful calls, to stand for a platform failure in the middle of an analysis.
class SpyCodePage final : public CodePage {
  public:
    std::string narrow(std::u16string_view text) const override;
    std::u16string widen(std::string_view text) const override;

    int calls() const { return calls_; }
    void throwAfterNarrows(int narrowsBeforeThrow) { narrowsLeft_ = narrowsBeforeThrow; }

  private:
    Utf8CodePage utf8_;
    mutable int calls_ = 0;
    mutable int narrowsLeft_ = -1;
};

}  // namespace zelvan::testing
