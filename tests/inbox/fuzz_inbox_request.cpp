// What the inbox reads of a request itself, beyond what the HTTP library parses: the player's
// name, a receipt's id in the path, the organiser's addresses, the Content-Type, the Cookie,
// Origin and Sec-Fetch-Site, X-Forwarded-For and X-Forwarded-Proto, a time from the event's
// form, a disqualification's reason, a sign-in token, the listen address of the command line,
// and the uploaded bytes with the file's name. The input's first line is
// the text handed to each parser; the rest is an upload.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "inbox/http/client_address.h"
#include "inbox/http/exchange.h"
#include "inbox/http/listen_socket.h"
#include "inbox/http/organiser_routes.h"
#include "inbox/http/origin.h"
#include "inbox/organiser/disqualification_reason.h"
#include "inbox/organiser/sign_in.h"
#include "inbox/submission/player_name.h"
#include "inbox/submission/receipt_id.h"
#include "inbox/submission/upload_judgement.h"
#include "inbox/submission/utc_time.h"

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
    static_cast<void>(OrganiserRoutes::kindOf(text));
    static_cast<void>(ForwardedOverHttps(text));
    static_cast<void>(IsSecretToken(text));
    static_cast<void>(WhyReasonRefused(text));
    // A time read back is written as the same time.
    if (const auto when = ParseUtcTime(text); when && ParseUtcTime(UtcTimestamp(*when)) != when) {
        __builtin_trap();
    }
    Request request;
    request.headers["cookie"] = text;
    request.headers["origin"] = text;
    request.headers["sec-fetch-site"] = text;
    request.headers["host"] = rest.substr(0, 64);
    if (const auto cookie = request.cookie("zelvan_session"); cookie && cookie->size() > size) {
        __builtin_trap();
    }
    static_cast<void>(ComesFromElsewhere(request));
    const auto bytes = std::as_bytes(std::span(rest.data(), rest.size()));
    static_cast<void>(JudgeUpload(text, bytes));
    return 0;
}
