/*
 * Fills a buffer from the kernel's random source, however many calls that takes, and returns it as
 * text through HexText.
 */
#include "inbox/submission/random_hex.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/hex_text.h"

namespace zelvan::inbox {

std::string RandomHex(std::size_t byteCount) {
    std::vector<std::byte> bytes(byteCount);
    std::size_t filled = 0;
    // getrandom may give fewer bytes than asked for, so each round asks for the rest: after 10 of
    // 16, for 6 more at offset 10. A count of zero makes no call.
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            // A signal came before any byte did; `filled` is unchanged and the same request is
            // made again.
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
    return HexText(bytes);
}

}  // namespace zelvan::inbox
