#include "inbox/http/origin.h"

#include <algorithm>
#include <cctype>

namespace zelvan::inbox {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

std::string OwnOrigin(const Request& request) {
    return (request.https ? "https://" : "http://") + Lower(request.header("host").value_or(""));
}

bool ComesFromElsewhere(const Request& request) {
    const std::string site = Lower(request.header("sec-fetch-site").value_or(""));
    if (site == "cross-site" || site == "same-site") {
        return true;
    }
    const std::optional<std::string_view> origin = request.header("origin");
    if (!origin || *origin == "null") {
        return false;
    }
    // Without a Host there is no own origin to be; no browser sends such a request.
    return !request.header("host") || Lower(*origin) != OwnOrigin(request);
}

}  // namespace zelvan::inbox
