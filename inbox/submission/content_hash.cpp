#include "inbox/submission/content_hash.h"

#include <openssl/sha.h>

#include <array>

#include "inbox/submission/hex_text.h"

namespace zelvan::inbox {

std::string Sha256Hex(std::span<const std::byte> bytes) {
    std::array<std::byte, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
           reinterpret_cast<unsigned char*>(digest.data()));
    return HexText(digest);
}

}  // namespace zelvan::inbox
