#include "platform/sha256.h"

#include <windows.h>
// After windows.h, which bcrypt.h needs.
#include <bcrypt.h>

#include <algorithm>
#include <stdexcept>

namespace zelvan {
namespace {

void Check(NTSTATUS status) {
    if (!BCRYPT_SUCCESS(status)) {
        throw std::runtime_error("the system's cryptography gives no SHA-256");
    }
}

}  // namespace

// The provider once per hasher; a hash object per digest, which the system allocates itself.
struct Sha256::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;

    State() {
        Check(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0));
        start();
    }
    ~State() {
        if (hash != nullptr) {
            BCryptDestroyHash(hash);
        }
        BCryptCloseAlgorithmProvider(algorithm, 0);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void start() { Check(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0)); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}

Sha256::~Sha256() = default;

void Sha256::update(std::span<const std::byte> bytes) {
    // The call takes a 32-bit length.
    constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;
    while (!bytes.empty()) {
        const std::size_t piece = std::min(bytes.size(), kMostAtOnce);
        // The system reads the bytes only; the parameter is not const in its declaration.
        Check(BCryptHashData(state_->hash,
                             reinterpret_cast<PUCHAR>(const_cast<std::byte*>(bytes.data())),
                             static_cast<ULONG>(piece), 0));
        bytes = bytes.subspan(piece);
    }
}

Sha256Digest Sha256::finish() {
    Sha256Digest digest{};
    Check(BCryptFinishHash(state_->hash, reinterpret_cast<PUCHAR>(digest.data()),
                           static_cast<ULONG>(digest.size()), 0));
    BCryptDestroyHash(state_->hash);
    state_->hash = nullptr;
    state_->start();
    return digest;
}

}  // namespace zelvan
