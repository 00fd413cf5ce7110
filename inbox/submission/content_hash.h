#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace zelvan::inbox {

// The SHA-256 of `bytes` as 64 lower-case hex digits: the receipt's fingerprint and the name of
// the stored file.
std::string Sha256Hex(std::span<const std::byte> bytes);

// The SHA-256 of `bytes` in base64, as a Content-Security-Policy names an inline style.
std::string Sha256Base64(std::span<const std::byte> bytes);

}  // namespace zelvan::inbox
