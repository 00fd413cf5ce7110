#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_source.h"

namespace zelvan {

using Sha256Digest = std::array<std::byte, 32>;

// SHA-256 by the system's own well-kept implementation, never one of ours: libcrypto on POSIX
// systems, the system's cryptography (CNG) on Windows. Bytes are fed in pieces of any size.
// Throws std::runtime_error only when the implementation cannot be had at all.
class Sha256 {
  public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(std::span<const std::byte> bytes);
    // The digest of what was fed since the start or the last finish(); then starts over.
    Sha256Digest finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

Sha256Digest Sha256Of(std::span<const std::byte> bytes);

// 64 lower-case hex digits: how receipts, file names and sha256sum write a digest.
std::string DigestHex(const Sha256Digest& digest);
// The inverse, for exactly 64 hex digits of either case; nothing for any other text.
std::optional<Sha256Digest> DigestFromHex(std::string_view text);
// Standard base64 with padding, as a Content-Security-Policy names a hash.
std::string DigestBase64(const Sha256Digest& digest);

inline std::string Sha256Hex(std::span<const std::byte> bytes) {
    return DigestHex(Sha256Of(bytes));
}

// The SHA-256 of everything a source holds, read through once from its first byte: for a
// recording, right after its analysis, from the same open file. A run of zeros that the source
// knows of without reading (a hole in a sparse file) is hashed without being read. The buffer
// is kept from one source to the next, so that memory stays flat over a batch.
class SourceDigest {
  public:
    // Hashing a hole costs what reading as many bytes would, while a file claims terabytes of
    // them for nothing: a source whose holes hold more zeros than this has no digest, rather
    // than keep its reader hashing zeros for hours. Recordings are a small fraction of it.
    static constexpr std::uint64_t kMostHoleBytes = std::uint64_t{16} << 20;

    // Nothing for a source whose holes hold more than kMostHoleBytes.
    std::optional<Sha256Digest> of(RewindableSource& source);

  private:
    Sha256 sha256_;
    std::vector<std::byte> buffer_ = std::vector<std::byte>(std::size_t{1} << 16);
};

}  // namespace zelvan
