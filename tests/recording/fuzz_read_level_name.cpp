// Any bytes as a recording: the level name reader must neither crash nor read past its data,
// and what it returns is trimmed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "recording/read_level_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes =
        size == 0 ? std::span<const std::byte>() : std::as_bytes(std::span(data, size));
    zelvan::MemoryByteSource source(bytes);
    const std::u16string name = zelvan::ReadLevelNameFrom(source, zelvan::Utf8CodePage());
    // Twelve bytes never widen to more than twelve code units, and the ends are trimmed.
    if (name.size() > 12 || (!name.empty() && (name.front() <= u' ' || name.back() <= u' '))) {
        std::abort();
    }
    return 0;
}
