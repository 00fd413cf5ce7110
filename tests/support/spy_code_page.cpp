/*
 * Passes conversions on to a UTF-8 code page, counting each call first, so that a widening that
 * throws is counted too.
 */
#include "tests/support/spy_code_page.h"

#include <new>

namespace zelvan::testing {

std::string SpyCodePage::narrow(std::u16string_view text) const {
    ++calls_;
    return utf8_.narrow(text);
}

std::u16string SpyCodePage::widen(std::string_view text) const {
    ++calls_;
    if (failingPrefix_ && text.substr(0, failingPrefix_->size()) == *failingPrefix_) {
        throw std::bad_alloc();
    }
    // Tested after the failing prefix, so a text matching both throws without running the action.
    if (action_ && text.starts_with(callPrefix_)) {
        action_();
    }
    return utf8_.widen(text);
}

}  // namespace zelvan::testing
