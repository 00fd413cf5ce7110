/*
 * Joins each piece to the bytes held back, widens all but an unfinished last character and keeps
 * that for later.
 */
#include "judge/console_text.h"

#include "platform/code_page.h"
#include "platform/unicode.h"

namespace zelvan {

std::u16string ConsoleText::take(std::string_view piece) {
    waiting_ += piece;
    const std::size_t ready = waiting_.size() - unicode::CutShortUtf8Length(waiting_);
    std::u16string text = Utf8CodePage().widen(std::string_view(waiting_).substr(0, ready));
    waiting_.erase(0, ready);
    return text;
}

}  // namespace zelvan
