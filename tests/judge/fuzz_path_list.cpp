// A list of paths of any bytes, fed in pieces of any size. The first byte chooses NUL-separated
// entries (bit 0) and the size of the pieces (the rest, 1 to 128 bytes). Whatever the bytes, the
// paths and messages are those of the whole list fed at once, no path is empty, no path of a
// line list holds a NUL, and every message names the list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "judge/collect_recordings.h"
#include "judge/path_list.h"

namespace {

struct Decoded {
    std::vector<zelvan::NativePath> paths;
    std::vector<zelvan::PathMessage> messages;
};

Decoded Decode(std::string_view bytes, bool nulSeparated, std::size_t piece) {
    Decoded decoded;
    zelvan::PathListDecoder decoder("list", nulSeparated, decoded.paths, decoded.messages);
    while (!bytes.empty()) {
        const std::size_t size = std::min(piece, bytes.size());
        decoder.feed(bytes.substr(0, size));
        bytes.remove_prefix(size);
    }
    decoder.finish();
    return decoded;
}

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool nulSeparated = (data[0] & 1) != 0;
    const std::size_t piece = static_cast<std::size_t>(data[0] >> 1) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const Decoded whole = Decode(bytes, nulSeparated, bytes.size() + 1);
    const Decoded pieces = Decode(bytes, nulSeparated, piece);
    Require(whole.paths == pieces.paths);
    Require(whole.messages.size() == pieces.messages.size());
    for (std::size_t i = 0; i < whole.messages.size(); ++i) {
        Require(whole.messages[i].message == pieces.messages[i].message);
        Require(whole.messages[i].path == pieces.messages[i].path);
    }
    for (const zelvan::NativePath& path : whole.paths) {
        Require(!path.empty());
        Require(nulSeparated ||
                path.find(zelvan::NativePath::value_type{0}) == zelvan::NativePath::npos);
    }
    for (const zelvan::PathMessage& message : whole.messages) {
        Require(!message.problem || zelvan::PathBytes(message.path) == "list");
    }
    return 0;
}
