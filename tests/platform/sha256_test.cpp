// SHA-256 through the system's implementation: the standard's test vectors, fed whole and in
// pieces; the digest's texts; and a source read through, holes and all, the same as its bytes,
// as long as its holes are not too large to hash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/read_only_file.h"
#include "platform/sha256.h"
#include "tests/support/holed_memory_source.h"
#include "tests/support/sparse_file.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

std::span<const std::byte> BytesOf(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

// `size` bytes in which no two neighbours are alike.
std::vector<std::byte> PatternBytes(std::size_t size) {
    std::vector<std::byte> bytes(size);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::byte>(i * 7 + 3);
    }
    return bytes;
}

// What a source of `bytes` with `holes` reads: zeros in the holes.
std::vector<std::byte> AsRead(std::vector<std::byte> bytes,
                              const std::vector<testing::ByteRange>& holes) {
    for (const testing::ByteRange& hole : holes) {
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(hole.offset), hole.length,
                    std::byte{0});
    }
    return bytes;
}

TEST(Sha256, GivesTheStandardsDigestsWholeAndInPieces) {
    const std::string million(1000000, 'a');
    const struct {
        std::string_view text;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    Sha256 reused;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(Sha256Hex(BytesOf(c.text)), c.hex);
        // Pieces of a size that no block boundary matches, through one hasher for every case:
        // finish() must start it over.
        for (std::size_t at = 0; at < c.text.size(); at += 997) {
            reused.update(BytesOf(c.text.substr(at, 997)));
        }
        EXPECT_EQ(DigestHex(reused.finish()), c.hex);
    }
}

TEST(Sha256, DigestTextsReadBackAndRejectWhatIsNoDigest) {
    const Sha256Digest abc = Sha256Of(BytesOf("abc"));
    const std::string hex = DigestHex(abc);
    EXPECT_EQ(DigestFromHex(hex), abc);
    std::string upper = hex;
    for (char& c : upper) {
        c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    }
    EXPECT_EQ(DigestFromHex(upper), abc);
    for (const std::string& broken :
         {std::string(), hex.substr(1), hex + "0", hex.substr(1) + "g", " " + hex.substr(1)}) {
        EXPECT_EQ(DigestFromHex(broken), std::nullopt) << broken;
    }
    // As a Content-Security-Policy names a style: the digest of "abc" in base64.
    EXPECT_EQ(DigestBase64(abc), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
    EXPECT_EQ(DigestBase64(Sha256Of({})), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
}

// Whatever was read of a source before, wherever its holes are and whether it holds its bytes in
// memory, the digest is that of all its bytes.
TEST(SourceDigest, HashesEverythingFromTheFirstByte) {
    const std::vector<std::byte> bytes = PatternBytes(200000);
    const struct {
        const char* name;
        std::vector<testing::ByteRange> holes;
    } cases[] = {
        {"no hole", {}},
        {"a hole inside", {{1000, 150000}}},
        {"holes at both ends", {{0, 70000}, {190000, 10000}}},
        {"all a hole", {{0, 200000}}},
    };
    SourceDigest digest;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::byte> dense = AsRead(bytes, c.holes);
        testing::HoledMemorySource source(bytes, c.holes);
        std::vector<std::byte> start(5000);
        source.read(start);
        EXPECT_EQ(digest.of(source), Sha256Of(dense));
        EXPECT_EQ(digest.of(source), Sha256Of(dense));
    }
    // Bytes held in memory are hashed where they lie, all of them again.
    MemoryByteSource held(bytes);
    std::vector<std::byte> start(5000);
    held.read(start);
    EXPECT_EQ(digest.of(held), Sha256Of(bytes));
    EXPECT_EQ(digest.of(held), Sha256Of(bytes));
}

// Holes are hashed as the zeros they read as, up to the limit in all; a source whose holes hold
// more has no digest, however its holes are cut, and the next source is hashed from a fresh
// start. The holes start where the digest's reads end, so that none of them is read instead.
TEST(SourceDigest, HashesHolesOnlyUpToTheLimit) {
    constexpr std::uint64_t kMost = SourceDigest::kMostHoleBytes;
    constexpr std::uint64_t kRead = 1 << 16;
    const struct {
        const char* name;
        std::vector<testing::ByteRange> holes;
        bool digested;
    } cases[] = {
        {"one hole of the limit", {{kRead, kMost}}, true},
        {"two holes of the limit in all", {{0, kMost / 2}, {kMost / 2 + kRead, kMost / 2}}, true},
        {"one hole of a byte more", {{kRead, kMost + 1}}, false},
        {"two holes of a byte more in all",
         {{0, kMost / 2}, {kMost / 2 + kRead, kMost / 2 + 1}},
         false},
    };
    const std::vector<std::byte> bytes = PatternBytes(static_cast<std::size_t>(kMost + 3 * kRead));
    const std::vector<std::byte> small(bytes.begin(), bytes.begin() + 1000);
    SourceDigest digest;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::HoledMemorySource source(bytes, c.holes);
        EXPECT_EQ(digest.of(source),
                  c.digested ? std::optional(Sha256Of(AsRead(bytes, c.holes))) : std::nullopt);
        testing::HoledMemorySource after(small, {});
        EXPECT_EQ(digest.of(after), Sha256Of(small));
    }
}

// Where the system cannot make a sparse file, a dense one of the same bytes is read.
TEST(SourceDigest, ReadsAnOpenFileThroughItsHoles) {
    const testing::TempDir temp;
    const std::vector<testing::FilePiece> pieces{{0, {std::byte{1}, std::byte{2}}},
                                                 {3 << 20, {std::byte{3}}}};
    const std::uint64_t size = (std::uint64_t{5} << 20) + 1;
    const auto path = temp.path() / "sparse.rec";
    if (!testing::WriteSparseFile(path, size, pieces)) {
        const std::vector<std::byte> dense = testing::DenseBytes(size, pieces);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(dense.data()),
                   static_cast<std::streamsize>(dense.size()));
    }
    const std::unique_ptr<ReadOnlyFile> file = ReadOnlyFile::open(path.u16string());
    ASSERT_NE(file, nullptr);
    SourceDigest digest;
    EXPECT_EQ(digest.of(*file), Sha256Of(testing::DenseBytes(size, pieces)));
}

}  // namespace
}  // namespace zelvan
