#include "standings/formats/json_format.h"

#include <cstdint>
#include <variant>

#include <nlohmann/json.hpp>

namespace zelvan {

void JsonFormat::appendHeader(const OutputLayout& /*layout*/, std::string& /*out*/) const {}

void JsonFormat::appendRow(const OutputLayout& layout, const TableRow& row, bool /*first*/,
                           std::string& out) const {
    // ordered_json keeps the documented key order instead of sorting the keys.
    nlohmann::ordered_json object;
    for (const TableColumn& column : TableColumns(layout)) {
        const FieldValue value = column.value(row);
        nlohmann::ordered_json& field = object[std::string(column.name)];
        if (const std::optional<std::string_view> text = TextOf(value)) {
            field = *text;
        } else if (const auto* number = std::get_if<std::uint64_t>(&value)) {
            field = *number;
        }
    }
    // The texts come from the code page and are valid UTF-8; replacing is only a safety net
    // so that output can never throw half-way through a batch.
    out += object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    out += '\n';
}

void JsonFormat::appendFooter(const OutputLayout& /*layout*/, std::string& /*out*/) const {}

}  // namespace zelvan
