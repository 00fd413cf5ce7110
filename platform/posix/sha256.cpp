/*
 * Runs SHA-256 through one libcrypto context that lives as long as its object: construction starts
 * a digest, updates feed it, and finishing writes the result and starts the next on the same
 * context.
 */
#include "platform/sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace zelvan {

struct Sha256::State {
    struct Free {
        void operator()(EVP_MD_CTX* owned) const { EVP_MD_CTX_free(owned); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> context{EVP_MD_CTX_new()};

    void start() {
        // A null context, left by a failed allocation, is tested first so that it is reported by
        // the same exception.
        if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
            throw std::runtime_error("libcrypto gives no SHA-256");
        }
    }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    state_->start();
}

Sha256::~Sha256() = default;

void Sha256::update(std::span<const std::byte> bytes) {
    // Cannot fail for a digest that started: libcrypto's SHA-256 only copies and compresses.
    EVP_DigestUpdate(state_->context.get(), bytes.data(), bytes.size());
}

Sha256Digest Sha256::finish() {
    Sha256Digest digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(state_->context.get(), reinterpret_cast<unsigned char*>(digest.data()),
                       &length);
    state_->start();
    return digest;
}

}  // namespace zelvan
