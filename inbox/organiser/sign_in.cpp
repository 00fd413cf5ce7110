/*
 * Creates sign-in secrets as hex text and checks, digests, compares or places that text in a path,
 * keeping no state between calls.
 */
#include "inbox/organiser/sign_in.h"

#include <cstddef>
#include <span>

#include "inbox/submission/random_hex.h"
#include "platform/hex_text.h"
#include "platform/sha256.h"

namespace zelvan::inbox {
namespace {
constexpr std::size_t kTokenBytes = 32;
}

std::string NewSecretToken() {
    return RandomHex(kTokenBytes);
}

bool IsSecretToken(std::string_view text) {
    // Each byte takes two digits, so 32 bytes need exactly 64.
    return text.size() == 2 * kTokenBytes && IsLowerHex(text);
}

std::string TokenDigest(std::string_view token) {
    return Sha256Hex(std::as_bytes(std::span(token.data(), token.size())));
}

bool SameToken(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Differences gather by OR, so the loop reaches the end even when the first characters differ.
    unsigned char differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return differ == 0;
}

std::string SignInPath(std::string_view token) {
    std::string path = "/sign-in/";
    path += token;
    return path;
}

}  // namespace zelvan::inbox
