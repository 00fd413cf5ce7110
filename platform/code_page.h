#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zelvan {

// The system's 8-bit code page: the encoding of the level names inside recordings and of the
// result texts. Paths never go through it: files are opened by the name as spelt. Read once at
// start-up and handed to whoever converts, so that another code page can be plugged in without
// touching the callers.
class CodePage {
  public:
    virtual ~CodePage() = default;

    // UTF-16 to 8-bit, no flags: a character the code page lacks becomes its default
    // character. Never fails.
    virtual std::string narrow(std::u16string_view text) const = 0;
    // 8-bit to UTF-16, no flags: invalid input becomes U+FFFD. Converts the whole view,
    // embedded zero bytes included; callers cut at the first zero where the rule says so.
    virtual std::u16string widen(std::string_view text) const = 0;
    // Whether `text` widens and narrows back to itself, which a code page can often tell
    // without converting.
    virtual bool roundTrips(std::string_view text) const { return narrow(widen(text)) == text; }
};

// UTF-8 as the 8-bit code page. Lone surrogates narrow to the encoding of U+FFFD; ill-formed
// UTF-8 (bad or truncated sequences, overlongs, surrogates, values above U+10FFFF) widens to
// U+FFFD per maximal ill-formed subpart.
class Utf8CodePage final : public CodePage {
  public:
    std::string narrow(std::u16string_view text) const override;
    std::u16string widen(std::string_view text) const override;
    // Exactly the well-formed texts.
    bool roundTrips(std::string_view text) const override;
};

// The code page the system uses: the ANSI code page on Windows, UTF-8 elsewhere. Call once at
// start-up.
std::unique_ptr<CodePage> ReadSystemCodePage();

}  // namespace zelvan
