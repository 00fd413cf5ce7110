/*
 * Looks format names up in kOutputFormats and builds the choice text from that same table, so an
 * entry added there reaches both; it also picks a page's title.
 */
#include "standings/output_layout.h"

#include <cstddef>

namespace zelvan {

std::optional<OutputFormat> ParseOutputFormat(std::string_view name) {
    for (const NamedOutputFormat& named : kOutputFormats) {
        if (named.name == name) {
            return named.format;
        }
    }
    return std::nullopt;
}

// The view may point into the layout's own title, so it must not outlive the layout.
std::string_view PageTitle(const OutputLayout& layout) {
    if (layout.title.find_first_not_of(" \t\r\n\f\v") == std::string::npos) {
        return kDefaultTitle;
    }
    return layout.title;
}

std::string OutputFormatChoices() {
    std::string choices;
    for (std::size_t i = 0; i < kOutputFormats.size(); ++i) {
        if (i > 0) {
            choices += i + 1 == kOutputFormats.size() ? " or " : ", ";
        }
        choices += kOutputFormats[i].name;
    }
    return choices;
}

}  // namespace zelvan
