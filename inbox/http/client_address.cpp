/*
 * Both checks read the last entry of a comma-separated header value, without the spaces and tabs
 * around it.
 */
#include "inbox/http/client_address.h"

#include <algorithm>
#include <cctype>

namespace zelvan::inbox {

std::string LastForwardedAddress(std::string_view forwardedFor) {
    // Without a comma, npos + 1 wraps to 0 and the whole value is taken; a trailing comma gives an
    // empty entry.
    std::string_view last = forwardedFor.substr(forwardedFor.rfind(',') + 1);
    while (!last.empty() && (last.front() == ' ' || last.front() == '\t')) {
        last.remove_prefix(1);
    }
    while (!last.empty() && (last.back() == ' ' || last.back() == '\t')) {
        last.remove_suffix(1);
    }
    return std::string(last);
}

}  // namespace zelvan::inbox

namespace zelvan::inbox {

bool ForwardedOverHttps(std::string_view forwardedProto) {
    const std::string last = LastForwardedAddress(forwardedProto);
    return last.size() == 5 && std::equal(last.begin(), last.end(), "https", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

}  // namespace zelvan::inbox
