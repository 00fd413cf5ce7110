#pragma once

// The bytes of recordings for the tests, built in the file's layout (header, frame area, event
// list): field by field where a test needs bytes that no whole recording has, or from a plan of
// what the readers look at.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelvan::testing {

struct RecordingEvent {
    double time;
    std::uint32_t type;
};

// Appends the fields of a recording one after the other, little-endian.
class RecordingBuilder {
  public:
    RecordingBuilder& u32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            byte(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    RecordingBuilder& f64(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) {
            byte(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
        return *this;
    }
    RecordingBuilder& byte(std::uint8_t value) {
        bytes_.push_back(std::byte{value});
        return *this;
    }
    RecordingBuilder& text(std::string_view chars) {
        for (const char c : chars) {
            byte(static_cast<std::uint8_t>(c));
        }
        return *this;
    }
    RecordingBuilder& fill(std::size_t count, std::uint8_t value) {
        bytes_.insert(bytes_.end(), count, std::byte{value});
        return *this;
    }
    // The level's file name in its 12-byte field: cut to 12 bytes, or padded with zero bytes.
    RecordingBuilder& levelName(std::string_view name) {
        name = name.substr(0, 12);
        return text(name).fill(12 - name.size(), 0);
    }
    // frameCount, headerBlock and headerWord of non-zero filler, and the name.
    RecordingBuilder& header(std::uint32_t frameCount, std::string_view name) {
        return u32(frameCount).fill(12, 'B').fill(4, 'W').levelName(name);
    }
    // A frame area of 27 * frameCount + 4 bytes that would read as events of type 0 if it were
    // not skipped.
    RecordingBuilder& frames(std::uint32_t frameCount) {
        return fill(27 * std::size_t{frameCount} + 4, 0);
    }
    RecordingBuilder& event(RecordingEvent e, std::uint32_t detail = 0xDDDDDDDDu) {
        return f64(e.time).u32(detail).u32(e.type);
    }
    // eventCount, then the events.
    RecordingBuilder& events(std::span<const RecordingEvent> list,
                             std::uint32_t detail = 0xDDDDDDDDu) {
        u32(static_cast<std::uint32_t>(list.size()));
        for (const RecordingEvent& e : list) {
            event(e, detail);
        }
        return *this;
    }
    RecordingBuilder& events(std::initializer_list<RecordingEvent> list) {
        return events(std::span(list.begin(), list.size()));
    }
    RecordingBuilder& truncate(std::size_t size) {
        bytes_.resize(size);
        return *this;
    }

    const std::vector<std::byte>& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

  private:
    std::vector<std::byte> bytes_;
};

// A complete recording on the level "QWQUU001.LEV" with no frames and the given events.
std::vector<std::byte> Recording(std::span<const RecordingEvent> events);

// A complete recording as the readers see it. Everything else is zero: headerBlock, headerWord,
// the frame area and the events' details, so that no byte outside the plan counts for points.
struct RecordingPlan {
    std::string levelName = "QWQUU001.LEV";  // up to 12 bytes, zero padded
    std::uint32_t frameCount = 0;
    std::vector<RecordingEvent> events;
};

std::vector<unsigned char> RecordingBytes(const RecordingPlan& plan);

// The finish time, in recording units, that converts to exactly `hundredths`: the middle of
// the hundredth, far from any rounding edge.
double TimeForHundredths(std::uint32_t hundredths);

}  // namespace zelvan::testing
