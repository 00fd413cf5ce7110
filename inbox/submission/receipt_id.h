#pragma once

#include <string>
#include <string_view>

namespace zelvan::inbox {

// A receipt's id: 128 bits from the system's random source, as 32 lower-case hex digits, so
// that a receipt's page cannot be found by guessing. Throws std::system_error when the system
// gives no random bytes.
std::string NewReceiptId();

// Whether `text` has the form of a receipt id; anything else names no receipt.
bool IsReceiptId(std::string_view text);

}  // namespace zelvan::inbox
