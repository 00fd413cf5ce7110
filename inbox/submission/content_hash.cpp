/*
 * Hashes bytes with OpenSSL's SHA-256 and writes the 32-byte digest as text, in hex or in base64.
 * Both forms encode the raw digest, so the base64 is not that of the hex digits.
 */
#include "inbox/submission/content_hash.h"

#include <openssl/evp.h>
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

std::string Sha256Base64(std::span<const std::byte> bytes) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
    // Four characters for every three bytes, and the NUL that EVP_EncodeBlock writes.
    std::array<unsigned char, (SHA256_DIGEST_LENGTH + 2) / 3 * 4 + 1> text{};
    // The returned length leaves out the NUL: 32 bytes give 44 characters, the last one "=", in a
    // buffer of 45.
    const int length = EVP_EncodeBlock(text.data(), digest.data(), static_cast<int>(digest.size()));
    return {reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(length)};
}

}  // namespace zelvan::inbox
