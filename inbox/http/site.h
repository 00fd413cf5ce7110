#pragma once

#include <functional>
#include <optional>
#include <string>

#include "inbox/http/exchange.h"

namespace zelvan::inbox {

// What the server serves: the HTTP side holds the limits and reads the bodies; the site
// decides what each request means and writes every answer, refusals included.
class Site {
  public:
    virtual ~Site() = default;

    // Which requests carry an upload, and how its body is read.
    virtual BodyKind bodyOf(const Request& request) const = 0;

    // The answer to a request without an upload.
    virtual Response answer(const Request& request) = 0;

    // An upload refused before its body is read (a bad parameter), or nothing to read it.
    virtual std::optional<Response> screen(const Request& request) = 0;

    // Takes a whole upload; `reply` is called once, perhaps from another thread, with the
    // answer.
    using Reply = std::function<void(Response)>;
    virtual void receive(const Request& request, Upload upload, Reply reply) = 0;

    // A refusal by the HTTP side (too large, too many, malformed), in the site's own style.
    virtual Response refusal(const Request& request, unsigned status,
                             const std::string& message) = 0;
};

}  // namespace zelvan::inbox
