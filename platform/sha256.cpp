/*
 * Turns bytes or a whole source into a digest, and digests into text and back from hex. A source
 * takes one of two paths: bytes it already holds are fed in one piece, else a loop switches
 * between holes, fed as zeros from the buffer, and reads. Each return from that hashing finishes
 * the shared hash object first, so the next source starts afresh.
 */
#include "platform/sha256.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/hex_text.h"

namespace zelvan {
namespace {

std::optional<unsigned> HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<unsigned>(c - 'A' + 10);
    }
    return std::nullopt;
}

}  // namespace

Sha256Digest Sha256Of(std::span<const std::byte> bytes) {
    Sha256 sha256;
    sha256.update(bytes);
    return sha256.finish();
}

std::string DigestHex(const Sha256Digest& digest) {
    return HexText(digest);
}

std::optional<Sha256Digest> DigestFromHex(std::string_view text) {
    Sha256Digest digest{};
    // Checked first, so that the loop can take two characters per byte without passing the end.
    if (text.size() != 2 * digest.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const std::optional<unsigned> high = HexValue(text[2 * i]);
        const std::optional<unsigned> low = HexValue(text[2 * i + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        // "a7" gives 10 and 7, so the byte is 10 * 16 + 7 = 167, or 0xA7.
        digest[i] = static_cast<std::byte>((*high << 4U) | *low);
    }
    return digest;
}

std::string DigestBase64(const Sha256Digest& digest) {
    constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < digest.size(); i += 3) {
        // 32 bytes make ten full groups and a last one of 2 bytes: its missing byte counts as
        // zero, and `j <= count` lets three characters through before one '=', 44 in all.
        const std::size_t count = std::min<std::size_t>(3, digest.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            group = (group << 8U) | (j < count ? static_cast<std::uint32_t>(digest[i + j]) : 0U);
        }
        for (std::size_t j = 0; j < 4; ++j) {
            text += j <= count ? kAlphabet[(group >> (18 - 6 * j)) & 0x3FU] : '=';
        }
    }
    return text;
}

std::optional<Sha256Digest> SourceDigest::of(RewindableSource& source) {
    source.rewind();
    if (const std::optional<std::span<const std::byte>> held = source.heldBytes()) {
        sha256_.update(*held);
        source.skip(held->size());
        return sha256_.finish();
    }
    std::uint64_t holeBytes = 0;
    for (;;) {
        std::uint64_t zeros = source.zerosAhead();
        if (zeros > 0) {
            // Subtracting from the limit, which holeBytes never exceeds, cannot wrap; adding a
            // huge hole to the sum could.
            if (zeros > kMostHoleBytes - holeBytes) {
                sha256_.finish();  // starts over for the next source
                return std::nullopt;
            }
            holeBytes += zeros;
            zeros = source.skip(zeros);
            // Earlier reads may have left data in the buffer, which must now stand for zeros.
            std::fill(buffer_.begin(), buffer_.end(), std::byte{0});
            while (zeros > 0) {
                const std::size_t piece =
                    static_cast<std::size_t>(std::min<std::uint64_t>(zeros, buffer_.size()));
                sha256_.update(std::span(buffer_).first(piece));
                zeros -= piece;
            }
            continue;
        }
        const std::size_t got = source.read(buffer_);
        if (got == 0) {
            return sha256_.finish();
        }
        sha256_.update(std::span(buffer_).first(got));
    }
}

}  // namespace zelvan
