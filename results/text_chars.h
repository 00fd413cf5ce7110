#pragma once

namespace zelvan {

// Character classes of result texts. Deliberately not the <cctype> functions: those depend on
// the locale and are undefined for negative chars, while bytes 128 to 255 must be neither
// digits nor blanks here.
constexpr bool IsResultDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool IsResultBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace zelvan
