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
    return media.size() == lowerCaseType.size() &&
           std::equal(media.begin(), media.end(), lowerCaseType.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

}  // namespace zelvan::inbox
