// What the inbox reads of a request itself, beyond what the HTTP library parses: the player's
// name, a receipt's id in the path, the Content-Type, X-Forwarded-For, the listen address of
// the command line, and the uploaded bytes with the file's name. The input's first line is
// the text handed to each parser; the rest is an upload.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "inbox/http/client_address.h"
#include "inbox/http/exchange.h"
#include "inbox/http/listen_socket.h"
#include "inbox/submission/player_name.h"
#include "inbox/submission/receipt_id.h"
#include "inbox/submission/upload_judgement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelvan::inbox;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string_view text = input.substr(0, lineEnd);
    const std::string_view rest =
        lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);

    const auto why = WhyPlayerNameRefused(text);
    if (!why && (text.empty() || text.size() > 4 * kMaxPlayerNameCharacters)) {
        __builtin_trap();  // a name that cannot be accepted was accepted
    }
    static_cast<void>(IsReceiptId(text));
    static_cast<void>(IsMediaType(text, "multipart/form-data"));
    if (LastForwardedAddress(text).size() > text.size()) {
        __builtin_trap();
    }
    if (const auto address = ParseListenAddress(text); address && address->port > 65535) {
        __builtin_trap();
    }
    const auto bytes = std::as_bytes(std::span(rest.data(), rest.size()));
    static_cast<void>(JudgeUpload(text, bytes));
    return 0;
}
