#include "inbox/http/http_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "inbox/http/client_address.h"
#include "inbox/http/origin.h"

namespace zelvan::inbox {

// The life of one request, from its headers to its answer.
struct HttpServer::Exchange {
    // The request's target as sent, before the library decodes it.
    std::string rawUri;
    Request request;
    bool started = false;
    BodyKind body = BodyKind::none;
    // The answer is queued; whatever the client still sends is not read.
    bool answered = false;
    std::size_t received = 0;
    std::size_t reserved = 0;
    Upload upload;
    struct PostProcessorDeleter {
        void operator()(MHD_PostProcessor* processor) const {
            MHD_destroy_post_processor(processor);
        }
    };
    std::unique_ptr<MHD_PostProcessor, PostProcessorDeleter> form;
    bool formFailed = false;
    // A refusal found while the body comes in: the library takes an answer only before the
    // body or after it, so the rest is read and dropped, up to a bound.
    std::optional<std::pair<unsigned, std::string>> refusal;
    std::size_t dropped = 0;

    // Set by the store's thread; the connection waits suspended until it is.
    std::mutex replyMutex;
    std::optional<Response> reply;
    bool suspended = false;
    bool counted = false;
};

namespace {

// A form field other than the file is a short text; anything longer is not ours.
constexpr std::size_t kMaxFieldBytes = 4096;
// A form of text fields alone: a few of them.
constexpr std::size_t kMaxFieldsBytes = 4 * kMaxFieldBytes;
// What the post processor buffers of one field; a smaller buffer holds a file part no longer.
constexpr std::size_t kFormBufferBytes = 16384;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Headers by lower-case name; a name sent twice is kept as `kRepeated`, so that no part of the
// server picks one of two lengths or two hosts that a proxy in front may have read otherwise.
constexpr std::string_view kRepeated = "\n(repeated)";

// A header whose name or value holds a NUL byte, which no valid request has.
constexpr std::string_view kHoldsNul = "\n(NUL)";

MHD_Result CollectPair(void* map, MHD_ValueKind /*kind*/, const char* key, std::size_t keySize,
                       const char* value, std::size_t valueSize) {
    auto& pairs = *static_cast<std::map<std::string, std::string>*>(map);
    if (key == nullptr) {
        return MHD_YES;
    }
    const std::string_view name(key, keySize);
    const std::string_view text = value != nullptr ? std::string_view(value, valueSize) : "";
    const bool nul = name.find('\0') != name.npos || text.find('\0') != text.npos;
    const auto [place, added] = pairs.emplace(Lower(name), nul ? kHoldsNul : text);
    if (!added) {
        place->second = kRepeated;
    }
    return MHD_YES;
}

// The library decodes %00 into the end of a C string, which would cut a name short unseen.
bool HoldsEncodedNul(std::string_view uri) {
    for (std::size_t at = uri.find('%'); at != std::string_view::npos; at = uri.find('%', at + 1)) {
        if (uri.substr(at + 1, 2) == "00") {
            return true;
        }
    }
    return false;
}

MHD_Result CollectQuery(void* map, MHD_ValueKind /*kind*/, const char* key, const char* value) {
    auto& pairs = *static_cast<std::map<std::string, std::string>*>(map);
    if (key != nullptr) {
        pairs.emplace(key, value != nullptr ? value : "");
    }
    return MHD_YES;
}

std::string PeerAddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (info == nullptr || info->client_addr == nullptr) {
        return "unknown";
    }
    char text[INET6_ADDRSTRLEN] = {};
    const sockaddr* address = info->client_addr;
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                  sizeof text);
    } else if (address->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                  sizeof text);
    }
    return text;
}

// The security headers go on every answer, whichever part of the server wrote it.
void Queue(MHD_Connection* connection, const Response& response) {
    MHD_Response* answer = nullptr;
    if (response.file) {
        // The library closes what it is given; the response keeps its own.
        const int fd = ::dup(response.file->get());
        answer = fd >= 0 ? MHD_create_response_from_fd64(response.fileSize, fd) : nullptr;
        if (answer == nullptr) {
            if (fd >= 0) {
                ::close(fd);
            }
            MHD_queue_response(connection, MHD_HTTP_INTERNAL_SERVER_ERROR,
                               MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT));
            return;
        }
    } else {
        answer = MHD_create_response_from_buffer(
            response.body.size(), const_cast<char*>(response.body.data()), MHD_RESPMEM_MUST_COPY);
    }
    MHD_add_response_header(answer, MHD_HTTP_HEADER_CONTENT_TYPE, response.contentType.c_str());
    MHD_add_response_header(answer, "X-Content-Type-Options", "nosniff");
    MHD_add_response_header(answer, "Referrer-Policy", "no-referrer");
    MHD_add_response_header(answer, "Content-Security-Policy",
                            response.contentSecurityPolicy.c_str());
    MHD_add_response_header(answer, "Cache-Control", response.cacheControl.c_str());
    for (const auto& [name, value] : response.headers) {
        MHD_add_response_header(answer, name.c_str(), value.c_str());
    }
    MHD_queue_response(connection, response.status, answer);
    MHD_destroy_response(answer);
}

MHD_Result FormField(void* state, MHD_ValueKind /*kind*/, const char* key, const char* fileName,
                     const char* /*contentType*/, const char* /*encoding*/, const char* data,
                     std::uint64_t /*offset*/, std::size_t size) {
    auto& exchange = *static_cast<HttpServer::Exchange*>(state);
    const std::string_view name = key != nullptr ? key : "";
    const auto* bytes = reinterpret_cast<const std::byte*>(data);
    if (fileName != nullptr) {
        // The first file part is the upload; a form that sends two, or a file where only text
        // belongs, is not ours.
        if (exchange.body == BodyKind::fields ||
            (exchange.upload.hasFile && exchange.upload.fileName != fileName)) {
            exchange.formFailed = true;
            return MHD_NO;
        }
        exchange.upload.hasFile = true;
        exchange.upload.fileName = fileName;
        exchange.upload.bytes.insert(exchange.upload.bytes.end(), bytes, bytes + size);
        return MHD_YES;
    }
    std::string& field = exchange.upload.fields[std::string(name)];
    if (field.size() + size > kMaxFieldBytes) {
        exchange.formFailed = true;
        return MHD_NO;
    }
    field.append(data, size);
    return MHD_YES;
}

}  // namespace

struct HttpServer::Callbacks {
    static void* Begin(void* /*self*/, const char* uri, MHD_Connection* /*connection*/) {
        auto exchange = std::make_unique<Exchange>();
        exchange->rawUri = uri != nullptr ? uri : "";
        return exchange.release();  // owned by the connection until Completed
    }

    static MHD_Result Access(void* self, MHD_Connection* connection, const char* url,
                             const char* method, const char* /*version*/, const char* uploadData,
                             std::size_t* uploadDataSize, void** state) {
        auto& server = *static_cast<HttpServer*>(self);
        auto& exchange = *static_cast<Exchange*>(*state);
        if (!exchange.started) {
            exchange.started = true;
            exchange.request.method = method;
            exchange.request.path = url;
            server.start(connection, exchange);
            return MHD_YES;
        }
        if (*uploadDataSize > 0) {
            const std::size_t size = *uploadDataSize;
            *uploadDataSize = 0;
            if (exchange.refusal) {
                exchange.dropped += size;
                // A client that keeps sending after its refusal loses the connection instead.
                return exchange.dropped <= server.limits_.maxBodyBytes ? MHD_YES : MHD_NO;
            }
            if (exchange.body == BodyKind::none) {
                // A body where none belongs is dropped, up to the limit of a body.
                exchange.dropped += size;
                return exchange.dropped <= server.limits_.maxBodyBytes ? MHD_YES : MHD_NO;
            }
            if (!exchange.answered) {
                server.take(exchange, uploadData, size);
            }
            return MHD_YES;
        }
        if (exchange.body == BodyKind::none && !exchange.answered) {
            Queue(connection, server.site_.answer(exchange.request));
            exchange.answered = true;
            return MHD_YES;
        }
        if (exchange.refusal) {
            server.refuse(connection, exchange, exchange.refusal->first, exchange.refusal->second);
            exchange.refusal.reset();
            return MHD_YES;
        }
        {
            const std::lock_guard lock(exchange.replyMutex);
            if (exchange.reply) {
                Queue(connection, *exchange.reply);
                exchange.reply.reset();
                exchange.answered = true;
                return MHD_YES;
            }
        }
        if (!exchange.answered && !exchange.suspended) {
            server.finish(connection, exchange);
        }
        return MHD_YES;
    }

    static void Completed(void* self, MHD_Connection* /*connection*/, void** state,
                          MHD_RequestTerminationCode /*reason*/) {
        auto& server = *static_cast<HttpServer*>(self);
        const std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(*state));
        *state = nullptr;
        if (exchange) {
            server.release(exchange->reserved);
        }
    }
};

HttpServer::HttpServer(ListeningSocket socket, const HttpLimits& limits, Site& site)
    : limits_(limits),
      site_(site),
      uploadRate_(limits.uploadsPerMinute),
      socket_(std::move(socket.fd)) {
    const unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME |
                           MHD_USE_TURBO | MHD_USE_ERROR_LOG;
    MHD_Daemon* daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &Callbacks::Access, this, MHD_OPTION_LISTEN_SOCKET,
        socket_.get(), MHD_OPTION_THREAD_POOL_SIZE,
        static_cast<unsigned>(std::max(1U, limits.threads)), MHD_OPTION_CONNECTION_LIMIT,
        limits.maxConnections, MHD_OPTION_PER_IP_CONNECTION_LIMIT, limits.connectionsPerAddress,
        MHD_OPTION_CONNECTION_TIMEOUT, limits.idleTimeoutSeconds,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, limits.connectionMemoryBytes,
        MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::Completed, this, MHD_OPTION_URI_LOG_CALLBACK,
        &Callbacks::Begin, this,
        // Requests that break the protocol are refused, not guessed at.
        MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_END);
    if (daemon == nullptr) {
        throw std::runtime_error("the HTTP server could not start");
    }
    daemon_.reset(daemon);
}

void HttpServer::Stopper::operator()(MHD_Daemon* daemon) const {
    MHD_stop_daemon(daemon);
}

HttpServer::~HttpServer() {
    stopping_ = true;
    MHD_quiesce_daemon(daemon_.get());
    std::unique_lock lock(waitingMutex_);
    if (!waitingChanged_.wait_for(lock, std::chrono::seconds(30),
                                  [this] { return waiting_ == 0; })) {
        // The store has not answered for half a minute (a disk that hangs): whatever it still
        // holds was never acknowledged, and its answer would reach a server that is gone.
        std::fputs("zelvan-inbox: stopping without waiting any longer for the store\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }
}

std::size_t HttpServer::bodyLimit(const Exchange& exchange) const {
    return exchange.body == BodyKind::fields ? kMaxFieldsBytes : limits_.maxBodyBytes;
}

bool HttpServer::reserve(std::size_t bytes) {
    const std::lock_guard lock(memoryMutex_);
    if (bodyMemory_ + bytes > limits_.uploadMemoryBytes) {
        return false;
    }
    bodyMemory_ += bytes;
    return true;
}

void HttpServer::release(std::size_t bytes) {
    const std::lock_guard lock(memoryMutex_);
    bodyMemory_ -= bytes;
}

void HttpServer::refuse(MHD_Connection* connection, Exchange& exchange, unsigned status,
                        const std::string& message, std::size_t retryAfterSeconds) {
    Response response = site_.refusal(exchange.request, status, message);
    if (retryAfterSeconds > 0) {
        response.headers.emplace_back("Retry-After", std::to_string(retryAfterSeconds));
    }
    // The rest of the body is not read, so the connection cannot carry another request.
    response.headers.emplace_back("Connection", "close");
    Queue(connection, response);
    exchange.answered = true;
}

void HttpServer::start(MHD_Connection* connection, Exchange& exchange) {
    Request& request = exchange.request;
    MHD_get_connection_values_n(connection, MHD_HEADER_KIND, &CollectPair, &request.headers);
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &CollectQuery, &request.query);
    request.clientAddress = PeerAddress(connection);
    if (limits_.trustProxy) {
        if (const auto forwarded = request.header("x-forwarded-for")) {
            request.clientAddress = LastForwardedAddress(*forwarded);
        }
        request.https = ForwardedOverHttps(request.header("x-forwarded-proto").value_or(""));
    }

    if (HoldsEncodedNul(exchange.rawUri)) {
        refuse(connection, exchange, MHD_HTTP_BAD_REQUEST, "The address holds a NUL byte.");
        return;
    }
    for (const auto& [name, value] : request.headers) {
        if (value == kHoldsNul) {
            refuse(connection, exchange, MHD_HTTP_BAD_REQUEST, "A header holds a NUL byte.");
            return;
        }
        if (value == kRepeated && (name == "content-length" || name == "transfer-encoding" ||
                                   name == "host" || name == "content-type")) {
            refuse(connection, exchange, MHD_HTTP_BAD_REQUEST,
                   "The header " + name + " is sent twice.");
            return;
        }
    }
    // Whatever a page of another site makes a browser send here does nothing, whoever is
    // signed in: the players' form and the organiser's alike.
    if (request.method != "GET" && request.method != "HEAD" && ComesFromElsewhere(request)) {
        refuse(connection, exchange, MHD_HTTP_FORBIDDEN,
               "This was sent from a page of another site, so nothing was done. Send it from "
               "the inbox's own pages.");
        return;
    }
    exchange.body = site_.bodyOf(request);
    if (exchange.body == BodyKind::none) {
        // Answered once the request is read whole, so that the connection can carry the next.
        return;
    }
    // Limits before work: nothing of the body is read until each has passed.
    std::optional<std::size_t> declared;
    if (const auto length = request.header("content-length")) {
        std::size_t value = 0;
        const auto [end, error] =
            std::from_chars(length->data(), length->data() + length->size(), value);
        if (error == std::errc::result_out_of_range) {
            value = std::numeric_limits<std::size_t>::max();
        } else if (error != std::errc() || end != length->data() + length->size()) {
            refuse(connection, exchange, MHD_HTTP_BAD_REQUEST,
                   "The Content-Length is not a number.");
            return;
        }
        declared = value;
    }
    if (declared && *declared > bodyLimit(exchange)) {
        refuse(connection, exchange, MHD_HTTP_CONTENT_TOO_LARGE,
               "The upload is larger than " + std::to_string(bodyLimit(exchange)) + " bytes.");
        return;
    }
    if (stopping_) {
        refuse(connection, exchange, MHD_HTTP_SERVICE_UNAVAILABLE,
               "The server is stopping; please send it again in a moment.", 10);
        return;
    }
    if (const auto wait =
            exchange.body == BodyKind::fields
                ? std::nullopt
                : uploadRate_.admit(request.clientAddress, UploadRate::Clock::now())) {
        refuse(connection, exchange, MHD_HTTP_TOO_MANY_REQUESTS,
               "Too many uploads from your address; please wait a minute.",
               static_cast<std::size_t>(wait->count()));
        return;
    }
    if (std::optional<Response> screened = site_.screen(request)) {
        screened->headers.emplace_back("Connection", "close");
        Queue(connection, *screened);
        exchange.answered = true;
        return;
    }
    const std::size_t reservation = declared.value_or(bodyLimit(exchange));
    if (!reserve(reservation)) {
        refuse(connection, exchange, MHD_HTTP_SERVICE_UNAVAILABLE,
               "The server is busy with other uploads; please send it again in a moment.", 5);
        return;
    }
    exchange.reserved = reservation;
    if (exchange.body != BodyKind::raw) {
        exchange.form.reset(
            MHD_create_post_processor(connection, kFormBufferBytes, &FormField, &exchange));
        if (!exchange.form) {
            refuse(connection, exchange, MHD_HTTP_UNSUPPORTED_MEDIA_TYPE,
                   "The form must be sent as multipart/form-data.");
        }
    }
}

void HttpServer::take(Exchange& exchange, const char* data, std::size_t size) {
    // A chunked body declares no length: it is counted as it comes.
    exchange.received += size;
    if (exchange.received > bodyLimit(exchange)) {
        exchange.upload = {};
        exchange.form.reset();
        exchange.refusal.emplace(
            MHD_HTTP_CONTENT_TOO_LARGE,
            "The upload is larger than " + std::to_string(bodyLimit(exchange)) + " bytes.");
        return;
    }
    if (exchange.body == BodyKind::raw) {
        const auto* bytes = reinterpret_cast<const std::byte*>(data);
        exchange.upload.bytes.insert(exchange.upload.bytes.end(), bytes, bytes + size);
        return;
    }
    if (MHD_post_process(exchange.form.get(), data, size) != MHD_YES || exchange.formFailed) {
        exchange.upload = {};
        exchange.form.reset();
        exchange.refusal.emplace(MHD_HTTP_BAD_REQUEST, "The form could not be read.");
    }
}

void HttpServer::finish(MHD_Connection* connection, Exchange& exchange) {
    if (exchange.form) {
        // The processor holds the end of the last field until it sees the end of the body, and
        // only then can tell a form cut short.
        if (MHD_destroy_post_processor(exchange.form.release()) != MHD_YES) {
            exchange.formFailed = true;
        }
        if (exchange.formFailed) {
            refuse(connection, exchange, MHD_HTTP_BAD_REQUEST, "The form could not be read.");
            return;
        }
    }
    {
        const std::lock_guard lock(waitingMutex_);
        ++waiting_;
    }
    exchange.counted = true;
    site_.receive(exchange.request, std::move(exchange.upload),
                  [this, connection, &exchange](Response response) {
                      {
                          const std::lock_guard lock(exchange.replyMutex);
                          exchange.reply = std::move(response);
                          if (exchange.suspended) {
                              exchange.suspended = false;
                              MHD_resume_connection(connection);
                          }
                      }
                      const std::lock_guard lock(waitingMutex_);
                      --waiting_;
                      waitingChanged_.notify_all();
                  });
    const std::lock_guard lock(exchange.replyMutex);
    if (exchange.reply) {
        Queue(connection, *exchange.reply);
        exchange.reply.reset();
        exchange.answered = true;
        return;
    }
    exchange.suspended = true;
    MHD_suspend_connection(connection);
}

}  // namespace zelvan::inbox
