#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/code_page.h"

namespace zelvan::testing {

// UTF-8 that counts its calls and, once armed, throws from widen() when asked for a text that
// starts with the armed prefix, to stand for a platform failure in the middle of an analysis.
// It can also call back at such a point, to look at a window while its analysis runs.
class SpyCodePage final : public CodePage {
  public:
    std::string narrow(std::u16string_view text) const override;
    std::u16string widen(std::string_view text) const override;

    int calls() const { return calls_; }
    // std::nullopt disarms it.
    void throwWhenWidening(std::optional<std::string> prefix) {
        failingPrefix_ = std::move(prefix);
    }

    // Calls `action` from widen() before converting a text that starts with `prefix`.
    void callWhenWidening(std::string prefix, std::function<void()> action) {
        callPrefix_ = std::move(prefix);
        action_ = std::move(action);
    }

  private:
    Utf8CodePage utf8_;
    mutable int calls_ = 0;
    std::optional<std::string> failingPrefix_;
    std::string callPrefix_;
    std::function<void()> action_;
};

}  // namespace zelvan::testing
