/*
 * Builds the Response values for pages, JSON, redirects and downloads. Errors go through
 * JsonAnswer and redirects through HtmlAnswer, while a download gets only its headers here and its
 * body stays empty for the caller to fill.
 */
#include "inbox/http/answers.h"

#include <nlohmann/json.hpp>

namespace zelvan::inbox {
namespace {

// RFC 8187's attr-char: what a filename* value may hold unencoded.
bool IsAttrChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$&+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// Works byte by byte, so a UTF-8 "é" (C3 A9) becomes "%C3%A9".
std::string PercentEncoded(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Unsigned, because a negative char would give an index outside kDigits.
        const auto byte = static_cast<unsigned char>(c);
        if (IsAttrChar(byte)) {
            out += c;
        } else {
            out += '%';
            out += kDigits[byte >> 4U];
            out += kDigits[byte & 0xFU];
        }
    }
    return out;
}

}  // namespace

// Sets no content type, so the default of Response applies.
Response HtmlAnswer(unsigned status, std::string body) {
    Response response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

Response JsonAnswer(unsigned status, std::string body) {
    Response response;
    response.status = status;
    response.contentType = "application/json";
    response.body = std::move(body);
    return response;
}

Response JsonErrorAnswer(unsigned status, std::string_view message) {
    nlohmann::json json;
    json["error"] = message;
    // With `replace`, bytes that are not UTF-8 become U+FFFD; the default handler would throw.
    return JsonAnswer(status,
                      json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

Response SeeOther(std::string_view location) {
    // 303 makes the browser fetch the location with GET, even after a POST.
    Response response = HtmlAnswer(303, {});
    response.headers.emplace_back("Location", std::string(location));
    return response;
}

Response Download(std::string contentType, std::string_view fileName,
                  std::string_view asciiFallback) {
    Response response;
    response.contentType = std::move(contentType);
    // `asciiFallback` goes between the quotes unchanged, so it must hold no quote or backslash.
    response.headers.emplace_back("Content-Disposition",
                                  "attachment; filename=\"" + std::string(asciiFallback) +
                                      "\"; filename*=UTF-8''" + PercentEncoded(fileName));
    return response;
}

}  // namespace zelvan::inbox
