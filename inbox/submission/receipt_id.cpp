/*
 * Makes receipt ids and recognises their form from one shared byte count, so the two stay in step:
 * 16 random bytes give the 32 digits that IsReceiptId asks for.
 */
#include "inbox/submission/receipt_id.h"

#include "inbox/submission/random_hex.h"
#include "platform/hex_text.h"

namespace zelvan::inbox {
namespace {
constexpr std::size_t kReceiptBytes = 16;
}

std::string NewReceiptId() {
    return RandomHex(kReceiptBytes);
}

bool IsReceiptId(std::string_view text) {
    return text.size() == 2 * kReceiptBytes && IsLowerHex(text);
}

}  // namespace zelvan::inbox
