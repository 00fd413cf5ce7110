#pragma once

#include <string>
#include <string_view>

namespace zelvan::inbox {

// The client's address as a reverse proxy tells it in X-Forwarded-For: the proxy appends the
// address it saw to whatever the client claimed, so only the last entry is the proxy's word.
std::string LastForwardedAddress(std::string_view forwardedFor);

// Whether the proxy says that the client reached it over https, in X-Forwarded-Proto (its last
// entry, as above).
bool ForwardedOverHttps(std::string_view forwardedProto);

}  // namespace zelvan::inbox
