#include "inbox/http/exchange.h"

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

}  // namespace zelvan::inbox
