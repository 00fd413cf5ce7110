#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/posix/descriptor.h"

namespace zelvan::inbox {

// One request as the site sees it; the library has parsed it.
struct Request {
    std::string method;
    // The path, without the query, percent-decoded by the library.
    std::string path;
    std::map<std::string, std::string> query;
    // Names in lower case.
    std::map<std::string, std::string> headers;
    std::string clientAddress;
    // Reached over https: known only from a trusted proxy's X-Forwarded-Proto.
    bool https = false;

    std::optional<std::string_view> header(std::string_view lowerCaseName) const;
    // A cookie's value, from the Cookie header.
    std::optional<std::string_view> cookie(std::string_view name) const;
    std::optional<std::string_view> parameter(std::string_view name) const;
    // Whether Content-Type names `lowerCaseType` (before any parameter), in any case.
    bool hasMediaType(std::string_view lowerCaseType) const;
};

// Whether the value of a Content-Type header names `lowerCaseType`, in any case, with or without
// parameters.
bool IsMediaType(std::string_view headerValue, std::string_view lowerCaseType);

// The policy of every page: nothing runs, nothing is loaded from elsewhere, forms post only
// here, no other site frames the page.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; "
    "frame-ancestors 'none'; base-uri 'none'";

struct Response {
    unsigned status = 200;
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Instead of `body`: the whole of an open file, sent from the disk.
    std::shared_ptr<const posix::Descriptor> file;
    std::uint64_t fileSize = 0;
    std::string contentSecurityPolicy = std::string(kContentSecurityPolicy);
    // Pages that change are not kept; those that carry an ETag are revalidated each time.
    std::string cacheControl = "no-store";
};

// How a request's body is read, if at all.
enum class BodyKind {
    none,    // the site answers without a body
    raw,     // the body is the upload (application/octet-stream)
    form,    // multipart/form-data: text fields and one file
    fields,  // a small form of text fields only (urlencoded or multipart): no upload
};

// What an upload delivered: the raw body, or the form's file and its other fields.
struct Upload {
    std::vector<std::byte> bytes;
    std::string fileName;  // as the browser sent it; empty for a raw body
    bool hasFile = false;  // the form had a file part (perhaps empty)
    std::map<std::string, std::string> fields;
};

}  // namespace zelvan::inbox
