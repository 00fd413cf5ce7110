#include "inbox/submission/receipt_id.h"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "inbox/submission/hex_text.h"

namespace zelvan::inbox {
namespace {
constexpr std::size_t kReceiptBytes = 16;
}

std::string NewReceiptId() {
    std::array<std::byte, kReceiptBytes> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
    return HexText(bytes);
}

bool IsReceiptId(std::string_view text) {
    return text.size() == 2 * kReceiptBytes && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace zelvan::inbox
