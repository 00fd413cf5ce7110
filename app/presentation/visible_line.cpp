#include "app/presentation/visible_line.h"

#include "platform/lossless_utf8.h"
#include "platform/visible_text.h"

namespace zelvan {

std::u16string VisibleLine(std::u16string_view text) {
    // The escaping rule is written once, over UTF-8; the lossless form carries even a lone
    // surrogate there and back, so nothing else changes on the way.
    return FromLosslessUtf8(Visible(LosslessUtf8(text)));
}

}  // namespace zelvan
