#include "tests/inbox/inbox_fixtures.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/code_page.h"

namespace zelvan::testing_inbox {

std::vector<std::byte> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(),
                   [](char c) { return static_cast<std::byte>(c); });
    return bytes;
}

std::u16string Utf16(const std::string& utf8) {
    return Utf8CodePage().widen(utf8);
}

std::vector<std::byte> ScoringRecording(unsigned n) {
    std::vector<std::byte> bytes = ReadFileBytes(ZELVAN_INBOX_EXAMPLES "/cup/alice/run2.rec");
    // The frame count (4 bytes), header filler (16) and level name (12) come first: byte 36 on
    // lies in the first frame, which the result and level readings skip.
    bytes.at(36 + (n % 16)) = static_cast<std::byte>(n / 16 + 1);
    return bytes;
}

std::vector<std::byte> WrongLevelRecording() {
    return ReadFileBytes(ZELVAN_INBOX_EXAMPLES "/cup/bob/run1.rec");
}

}  // namespace zelvan::testing_inbox
