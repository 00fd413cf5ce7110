#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/descriptor.h"

namespace zelvan::inbox {

// An address to listen on: "127.0.0.1:8080", "[::1]:8080"; port 0 lets the system pick one.
struct ListenAddress {
    std::string host;  // without brackets
    unsigned port = 0;
    bool ipv6 = false;
};

// Nothing when `text` is not a numeric IPv4 address or a bracketed IPv6 address, a colon and a
// port from 0 to 65535.
std::optional<ListenAddress> ParseListenAddress(std::string_view text);

struct ListeningSocket {
    posix::Descriptor fd;
    // Where it listens, with the port the system picked: "http://127.0.0.1:43127/".
    std::string url;
};

// Binds and listens; throws std::system_error with the system's reason.
ListeningSocket Listen(const ListenAddress& address);

}  // namespace zelvan::inbox
