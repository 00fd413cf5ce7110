#include "judge/console_text.h"

#include <algorithm>
#include <cstddef>

#include "platform/code_page.h"

namespace zelvan {
namespace {

// How many bytes at the end of `text` may be the start of a character that the next piece
// finishes: a lead byte and fewer continuation bytes than it calls for. Cutting just before a
// lead byte is always safe, since no character that starts earlier can take it in.
std::size_t UnfinishedLength(std::string_view text) {
    const std::size_t lookBack = std::min<std::size_t>(text.size(), 3);
    for (std::size_t length = 1; length <= lookBack; ++length) {
        const auto byte = static_cast<unsigned char>(text[text.size() - length]);
        if ((byte & 0xC0) == 0x80) {
            continue;
        }
        const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        const bool lead = byte >= 0xC2 && byte <= 0xF4;
        return lead && length < needed ? length : 0;
    }
    return 0;
}

}  // namespace

std::u16string ConsoleText::take(std::string_view piece) {
    waiting_ += piece;
    const std::size_t ready = waiting_.size() - UnfinishedLength(waiting_);
    std::u16string text = Utf8CodePage().widen(std::string_view(waiting_).substr(0, ready));
    waiting_.erase(0, ready);
    return text;
}

}  // namespace zelvan
