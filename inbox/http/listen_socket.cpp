#include "inbox/http/listen_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <charconv>
#include <system_error>

namespace zelvan::inbox {
namespace {

// Enough for a burst of clients to wait for their turn rather than be refused.
constexpr int kBacklog = 1024;

[[noreturn]] void Fail(const std::string& doing) {
    throw std::system_error(errno, std::generic_category(), doing);
}

}  // namespace

std::optional<ListenAddress> ParseListenAddress(std::string_view text) {
    // The last colon is the one before the port: "[::1]:8080" splits into "[::1]" and "8080".
    // Without brackets, "::1:8080" leaves the host "::1", which is then tried as IPv4 and refused.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    ListenAddress address;
    std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        address.ipv6 = true;
    }
    address.host = host;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The number must fill the whole text, so "80a" fails because reading stops at the a.
    if (port.empty() || error != std::errc() || end != port.data() + port.size() || value > 65535) {
        return std::nullopt;
    }
    address.port = value;
    // Used only to test the host, and large enough for either family. Names such as localhost fail
    // here, as nothing is resolved.
    in6_addr probe{};
    if (inet_pton(address.ipv6 ? AF_INET6 : AF_INET, address.host.c_str(), &probe) != 1) {
        return std::nullopt;
    }
    return address;
}

ListeningSocket Listen(const ListenAddress& address) {
    const int family = address.ipv6 ? AF_INET6 : AF_INET;
    posix::Descriptor fd(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid()) {
        Fail("socket");
    }
    // Lets the program bind its port again soon after a restart, while old connections still
    // linger in TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (address.ipv6) {
        auto& in6 = reinterpret_cast<sockaddr_in6&>(storage);
        in6.sin6_family = AF_INET6;
        in6.sin6_port = htons(static_cast<std::uint16_t>(address.port));
        inet_pton(AF_INET6, address.host.c_str(), &in6.sin6_addr);
        length = sizeof in6;
    } else {
        auto& in4 = reinterpret_cast<sockaddr_in&>(storage);
        in4.sin_family = AF_INET;
        in4.sin_port = htons(static_cast<std::uint16_t>(address.port));
        inet_pton(AF_INET, address.host.c_str(), &in4.sin_addr);
        length = sizeof in4;
    }
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&storage), length) != 0) {
        Fail("binding " + address.host + ":" + std::to_string(address.port));
    }
    if (::listen(fd.get(), kBacklog) != 0) {
        Fail("listen");
    }
    // getsockname takes the buffer's size in and writes the address's length back, so length is
    // reset first. With port 0 this is where the chosen port becomes known.
    length = sizeof storage;
    ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&storage), &length);
    const unsigned port = address.ipv6
                              ? ntohs(reinterpret_cast<const sockaddr_in6&>(storage).sin6_port)
                              : ntohs(reinterpret_cast<const sockaddr_in&>(storage).sin_port);
    const std::string host = address.ipv6 ? "[" + address.host + "]" : address.host;
    return {std::move(fd), "http://" + host + ":" + std::to_string(port) + "/"};
}

}  // namespace zelvan::inbox
