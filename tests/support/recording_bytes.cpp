#include "tests/support/recording_bytes.h"

#include <cstring>

namespace zelvan::testing {
namespace {

void AppendU32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

void AppendF64(std::vector<unsigned char>& out, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 64; shift += 8) {
        out.push_back(static_cast<unsigned char>(bits >> shift));
    }
}

}  // namespace

std::vector<unsigned char> RecordingBytes(const RecordingPlan& plan) {
    std::vector<unsigned char> out;
    AppendU32(out, plan.frameCount);
    out.resize(out.size() + 16, 0);  // headerBlock and headerWord
    std::string name = plan.levelName.substr(0, 12);
    name.resize(12, '\0');
    out.insert(out.end(), name.begin(), name.end());
    out.resize(out.size() + 27 * std::size_t{plan.frameCount} + 4, 0);
    AppendU32(out, static_cast<std::uint32_t>(plan.events.size()));
    for (const RecordingEvent& event : plan.events) {
        AppendF64(out, event.time);
        AppendU32(out, 0);  // detail
        AppendU32(out, event.type);
    }
    return out;
}

double TimeForHundredths(std::uint32_t hundredths) {
    return (hundredths + 0.5) * 273.0 / 62500.0;
}

}  // namespace zelvan::testing
