#pragma once

// Byte fixtures for the recording readers, built field by field in the tests, and temporary
// files for the tests that go through a path.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "results/run_result.h"
#include "tests/support/temp_dir.h"

namespace zelvan {

inline void PrintTo(const RunResult& value, std::ostream* out) {
    *out << "{minutes " << value.minutes << ", seconds " << value.seconds << ", hundredths "
         << value.hundredths << ", apples " << value.apples << "}";
}

namespace test {

inline RunResult Time(std::uint32_t minutes, std::uint32_t seconds, std::uint32_t hundredths) {
    return RunResult{.hundredths = hundredths, .seconds = seconds, .minutes = minutes};
}

inline RunResult Apples(std::uint32_t apples) {
    return RunResult{.apples = apples};
}

struct Event {
    double time;
    std::uint32_t type;
};

class RecordingBytes {
  public:
    RecordingBytes& u32(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            byte(static_cast<std::uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    RecordingBytes& f64(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) {
            byte(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
        return *this;
    }
    RecordingBytes& byte(std::uint8_t value) {
        bytes_.push_back(std::byte{value});
        return *this;
    }
    RecordingBytes& text(std::string_view chars) {
        for (const char c : chars) {
            byte(static_cast<std::uint8_t>(c));
        }
        return *this;
    }
    RecordingBytes& fill(std::size_t count, std::uint8_t value) {
        bytes_.insert(bytes_.end(), count, std::byte{value});
        return *this;
    }
    // frameCount, headerBlock and headerWord of non-zero filler, and the name padded with zero
    // bytes to its 12-byte field.
    RecordingBytes& header(std::uint32_t frameCount, std::string_view name) {
        u32(frameCount).fill(12, 'B').fill(4, 'W').text(name);
        return fill(12 - name.size(), 0);
    }
    // A frame area of 27 * frameCount + 4 bytes that would read as events of type 0 if it were
    // not skipped.
    RecordingBytes& frames(std::uint32_t frameCount) { return fill(27 * frameCount + 4, 0); }
    RecordingBytes& event(Event e, std::uint32_t detail = 0xDDDDDDDDu) {
        return f64(e.time).u32(detail).u32(e.type);
    }
    RecordingBytes& events(std::span<const Event> list) {
        u32(static_cast<std::uint32_t>(list.size()));
        for (const Event& e : list) {
            event(e);
        }
        return *this;
    }
    RecordingBytes& events(std::initializer_list<Event> list) {
        return events(std::span(list.begin(), list.size()));
    }
    RecordingBytes& truncate(std::size_t size) {
        bytes_.resize(size);
        return *this;
    }

    const std::vector<std::byte>& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

  private:
    std::vector<std::byte> bytes_;
};

// A complete recording on the level "QWQUU001.LEV" with no frames and the given events.
inline std::vector<std::byte> Recording(std::span<const Event> events) {
    return RecordingBytes().header(0, "QWQUU001.LEV").frames(0).events(events).bytes();
}

// A folder of its own for one test, removed with everything in it.
using TempFolder = zelvan::testing::TempDir;

}  // namespace test
}  // namespace zelvan
