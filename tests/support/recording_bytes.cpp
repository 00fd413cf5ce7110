/*
 * Assembles whole recordings by chaining RecordingBuilder calls in file order; the order of the
 * calls is the layout of the bytes.
 */
#include "tests/support/recording_bytes.h"

namespace zelvan::testing {

std::vector<std::byte> Recording(std::span<const RecordingEvent> events) {
    return RecordingBuilder().header(0, "QWQUU001.LEV").frames(0).events(events).bytes();
}

std::vector<unsigned char> RecordingBytes(const RecordingPlan& plan) {
    RecordingBuilder builder;
    builder.u32(plan.frameCount)
        .fill(16, 0)  // headerBlock and headerWord
        .levelName(plan.levelName)
        .frames(plan.frameCount)
        .events(plan.events, 0);
    const std::vector<std::byte>& bytes = builder.bytes();
    std::vector<unsigned char> out(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[i] = std::to_integer<unsigned char>(bytes[i]);
    }
    return out;
}

double TimeForHundredths(std::uint32_t hundredths) {
    // One hundredth spans 273 / 62500 = 0.004368 units, and the added half lands mid-span: 0 gives
    // 0.002184.
    return (hundredths + 0.5) * 273.0 / 62500.0;
}

}  // namespace zelvan::testing
