#include "inbox/http/client_address.h"

namespace zelvan::inbox {

std::string LastForwardedAddress(std::string_view forwardedFor) {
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
