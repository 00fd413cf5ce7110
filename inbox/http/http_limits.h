#pragma once

#include <cstddef>

namespace zelvan::inbox {

// What one client, and all of them together, may ask of the server. README's "Running a cup
// online" says how each is held.
struct HttpLimits {
    // A request body larger than this is answered 413 without reading it.
    std::size_t maxBodyBytes = std::size_t{1} << 20U;
    // The request line and headers must fit here (the library's per-connection memory, which
    // also holds its read buffer); a larger header block is answered 431.
    std::size_t connectionMemoryBytes = std::size_t{32} << 10U;
    // Open connections from one address; more are closed at once.
    unsigned connectionsPerAddress = 16;
    // Open connections in all.
    unsigned maxConnections = 1024;
    // A connection that sends nothing for this long is closed.
    unsigned idleTimeoutSeconds = 30;
    // Uploads from one address in any 60 seconds; more are answered 429 with Retry-After. 0: no
    // limit.
    unsigned uploadsPerMinute = 30;
    // Bodies held in memory by uploads in progress, in all; past it an upload is answered 503
    // with Retry-After before its body is read.
    std::size_t uploadMemoryBytes = std::size_t{64} << 20U;
    // Threads that serve connections (each serves many, none waits on a slow client).
    unsigned threads = 2;
    // Take the client's address from X-Forwarded-For (its last entry: the one the proxy added).
    bool trustProxy = false;
};

}  // namespace zelvan::inbox
