#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

#include "inbox/http/http_limits.h"
#include "inbox/http/listen_socket.h"
#include "inbox/http/site.h"
#include "inbox/http/upload_rate.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace zelvan::inbox {

// The HTTP side: libmicrohttpd reads and parses the requests on a few threads that each watch
// many connections (epoll), so a slow client holds no thread; this class holds the limits and
// hands each request to the site. Uploads wait for the store with their connection suspended.
class HttpServer {
  public:
    // Starts serving on `socket` at once. Throws std::runtime_error when the library cannot
    // start.
    HttpServer(ListeningSocket socket, const HttpLimits& limits, Site& site);
    // Stops taking connections, waits a while for the uploads in progress to be answered, then
    // stops.
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Per-request state; public only for the library's callbacks.
    struct Exchange;

  private:
    // The library's callbacks, which reach the members below.
    struct Callbacks;

    void start(MHD_Connection* connection, Exchange& exchange);
    void take(Exchange& exchange, const char* data, std::size_t size);
    void finish(MHD_Connection* connection, Exchange& exchange);
    void refuse(MHD_Connection* connection, Exchange& exchange, unsigned status,
                const std::string& message, std::size_t retryAfterSeconds = 0);

    // The largest body this exchange takes.
    std::size_t bodyLimit(const Exchange& exchange) const;
    bool reserve(std::size_t bytes);
    void release(std::size_t bytes);

    HttpLimits limits_;
    Site& site_;
    UploadRate uploadRate_;
    posix::Descriptor socket_;

    std::mutex memoryMutex_;
    std::size_t bodyMemory_ = 0;

    // Uploads between their body's end and their answer, so that stopping can wait for them.
    std::mutex waitingMutex_;
    std::condition_variable waitingChanged_;
    std::size_t waiting_ = 0;
    std::atomic<bool> stopping_ = false;

    struct Stopper {
        void operator()(MHD_Daemon* daemon) const;
    };
    std::unique_ptr<MHD_Daemon, Stopper> daemon_;
};

}  // namespace zelvan::inbox
