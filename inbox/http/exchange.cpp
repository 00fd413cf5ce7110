/*
 * Answers lookups on a parsed request. Header, parameter and cookie results are views into the
 * request's own maps, so they must not outlive the entry they came from; cookies and the media
 * type are parsed from their headers at each call.
 */
#include "inbox/http/exchange.h"

#include <algorithm>
#include <cctype>

namespace zelvan::inbox {
namespace {

std::optional<std::string_view> Find(const std::map<std::string, std::string>& map,
                                     std::string_view key) {
    const auto found = map.find(std::string(key));
    if (found == map.end()) {
        return std::nullopt;
    }
    return std::string_view(found->second);
}

}  // namespace

std::optional<std::string_view> Request::header(std::string_view lowerCaseName) const {
    return Find(headers, lowerCaseName);
}

std::optional<std::string_view> Request::parameter(std::string_view name) const {
    return Find(query, name);
}

std::optional<std::string_view> Request::cookie(std::string_view name) const {
    // A Cookie header sent twice was stored as a marker without '=', so no cookie is found in it.
    std::string_view rest = header("cookie").value_or("");
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        std::string_view pair = rest.substr(0, end);
        // The last pair has no ';', so the clamp empties `rest` and ends the loop. "a=1; b=2"
        // leaves " b=2", whose space is stripped next.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        while (!pair.empty() && pair.front() == ' ') {
            pair.remove_prefix(1);
        }
        const std::size_t equals = pair.find('=');
        // The first match wins, and its value may itself hold '='.
        if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
            return pair.substr(equals + 1);
        }
    }
    return std::nullopt;
}

bool Request::hasMediaType(std::string_view lowerCaseType) const {
    return IsMediaType(header("content-type").value_or(""), lowerCaseType);
}

bool IsMediaType(std::string_view headerValue, std::string_view lowerCaseType) {
    std::string_view media = headerValue.substr(0, headerValue.find(';'));
    while (!media.empty() && (media.back() == ' ' || media.back() == '\t')) {
        media.remove_suffix(1);
    }
    while (!media.empty() && (media.front() == ' ' || media.front() == '\t')) {
        media.remove_prefix(1);
    }
    // Equal sizes keep std::equal inside `lowerCaseType`; only the header's side is lowered.
    return media.size() == lowerCaseType.size() &&
           std::equal(media.begin(), media.end(), lowerCaseType.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

}  // namespace zelvan::inbox
