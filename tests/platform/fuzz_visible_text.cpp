// The escaping of names on any bytes: the visible form (with markdown's "@" escaped too, or
// not) and the reversible one hold no raw control and read back to the very bytes given, each
// by its own reading, so that no two names are ever shown alike.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/visible_text.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// \xHH is the byte; with `reversible`, \\ is a backslash; every other character is itself.
std::string Read(std::string_view text, bool reversible) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (reversible && text.substr(i, 2) == "\\\\") {
            bytes += '\\';
            ++i;
        } else if (text.substr(i, 2) == "\\x" && i + 3 < text.size() &&
                   HexValue(text[i + 2]) >= 0 && HexValue(text[i + 3]) >= 0) {
            bytes += static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
            i += 3;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

bool HasRawControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0U;
        if (byte < 0x20 || byte == 0x7F || (byte == 0xC2 && next >= 0x80 && next <= 0x9F)) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using zelvan::Escaping;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string visible = zelvan::Visible(text);
    const std::string markdown = zelvan::Visible(text, Escaping::visible, "@");
    const std::string reversible = zelvan::Visible(text, Escaping::reversible);
    for (const std::string* shown : {&visible, &markdown, &reversible}) {
        if (HasRawControl(*shown) || Read(*shown, shown == &reversible) != text) {
            std::abort();
        }
    }
    if (markdown.find('@') != std::string::npos) {
        std::abort();
    }
    return 0;
}
