// Any bytes must score 0 to 150 without crashing, through memory and now and then through a
// real file, which also exercises opening, the big reads and closing; and whatever read size
// and holes the bytes are read with, the score is the one of the plain 30-byte walk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/byte_source.h"
#include "platform/code_page.h"
#include "recording/compute_points.h"
#include "tests/support/fuzz_layout.h"
#include "tests/support/holed_memory_source.h"
#include "tests/support/reference_readers.h"
#include "tests/support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    zelvan::MemoryByteSource source(bytes);
    const std::uint32_t score = zelvan::ScoreRecording(source);
    if (score > 150 || score != zelvan::testing::ReferenceScore(bytes)) {
        std::abort();
    }
    zelvan::testing::ReadingLayout layout = zelvan::testing::LayoutFor(bytes);
    zelvan::testing::HoledMemorySource holed(bytes, std::move(layout.holes));
    if (zelvan::ScoreRecording(holed, layout.chunkSize) != score) {
        std::abort();
    }
    // Files cost a system call or three; one input in 16 is enough to keep that path honest.
    if (size % 16 == 0) {
        const zelvan::testing::TempDir dir;
        const auto path = dir.write("fuzz.rec", bytes);
        const std::u16string text = zelvan::ComputePoints(zelvan::testing::Utf16Path(path));
        const std::u16string expected = [score] {
            std::u16string digits;
            std::uint32_t value = score;
            do {
                digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
                value /= 10;
            } while (value != 0);
            return digits;
        }();
        if (text != expected) {
            std::abort();
        }
    }
    return 0;
}
