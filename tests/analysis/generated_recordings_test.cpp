// Judges a fixed, seeded set of generated recordings and compares a digest of all their lines
// with one committed value. Every line follows from exact rules, so the digest is the same on
// every processor, system and compiler the project builds for; a target that computes one
// line differently (a time one hundredth off, another score) shows here.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "analysis/analyze_replay.h"
#include "tests/support/exact_binary.h"
#include "tests/support/recording_bytes.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

using testing::RecordingPlan;

constexpr int kRecordings = 2000;

// Draws come from the engine's raw output, which the standard fixes; the distributions of the
// standard library may differ between implementations.
class Draw {
  public:
    std::uint64_t below(std::uint64_t bound) { return rng_() % bound; }
    bool oneIn(std::uint64_t odds) { return below(odds) == 0; }
    unsigned char byte() { return static_cast<unsigned char>(rng_()); }

  private:
    std::mt19937_64 rng_{20241101};
};

// The double nearest a whole number of hundredths, moved by a few steps of the last bit:
// there the products' rounding decides the total.
double TimeNearHundredths(Draw& draw, std::uint64_t hundredths) {
    double time = testing::NearestDouble(hundredths * 273, 62500);
    const auto steps = static_cast<int>(draw.below(7)) - 3;
    for (int i = 0; i < std::abs(steps); ++i) {
        time = std::nextafter(time, steps < 0 ? 0.0 : 1e9);
    }
    return time;
}

RecordingPlan GenerateSpec(Draw& draw) {
    static const char* const kLevels[] = {"QWQUU001.LEV",
                                          "QWQUU001.LEV",
                                          "QWQUU001.LEV",
                                          "QWQUU001.LEV",
                                          "qwquu001.lev",
                                          "QWQUU002.LEV",
                                          ""};
    RecordingPlan plan;
    plan.levelName = kLevels[draw.below(std::size(kLevels))];
    plan.frameCount = static_cast<std::uint32_t>(draw.below(12));
    double clock = 0.0;
    for (std::uint64_t noise = draw.below(3); noise > 0; --noise) {
        clock += 0.25;
        plan.events.push_back({clock, static_cast<std::uint32_t>(1 + draw.below(6))});
    }
    switch (draw.below(6)) {
        case 0:  // apples: type 0 events at growing times, then an event at another time
            for (std::uint64_t apple = 1 + draw.below(60); apple > 0; --apple) {
                clock += 0.5;
                plan.events.push_back({clock, 0});
            }
            plan.events.push_back({clock + 1.0, 4});
            break;
        case 1:  // no event of type 0
            plan.events.push_back({clock + 1.0, 7});
            break;
        default: {  // a finish, mostly near the window, sometimes far beyond it
            const std::uint64_t hundredths =
                draw.oneIn(4) ? draw.below(800000) : 950 + draw.below(1100);
            const double finish = TimeNearHundredths(draw, hundredths);
            plan.events.push_back({finish, 0});
            if (draw.oneIn(3)) {
                plan.events.push_back({finish, 5});  // at the same time: still finished
            }
            break;
        }
    }
    return plan;
}

// Bytes of the frame area and of a tail after the events, whose 30-byte blocks begin with a
// counting byte half the time.
std::vector<unsigned char> GenerateBytes(Draw& draw, const RecordingPlan& plan) {
    std::vector<unsigned char> bytes = testing::RecordingBytes(plan);
    const std::size_t frameArea = 32;
    const std::size_t frameEnd = frameArea + 27 * std::size_t{plan.frameCount} + 4;
    const std::size_t tail = bytes.size();
    bytes.resize(tail + static_cast<std::size_t>(draw.below(400)));
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if ((at < frameArea || at >= frameEnd) && at < tail) {
            continue;
        }
        bytes[at] = at % 30 == 0 && draw.oneIn(2) ? static_cast<unsigned char>(91 + draw.below(9))
                                                  : draw.byte();
    }
    return bytes;
}

// FNV-1a, 64 bits: tiny, and defined byte by byte.
void Digest(std::uint64_t& digest, const std::string& text) {
    for (const char c : text) {
        digest = (digest ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
    }
}

TEST(GeneratedRecordings, GiveTheSameLinesOnEveryTarget) {
    const testing::TempDir dir;
    const Utf8CodePage utf8;
    Draw draw;
    std::uint64_t digest = 0xCBF29CE484222325u;
    std::map<std::string, int> pointsLines;
    for (int i = 0; i < kRecordings; ++i) {
        const RecordingPlan plan = GenerateSpec(draw);
        const auto path = dir.write("run.rec", GenerateBytes(draw, plan));
        const AnalysisReport report = AnalyzeReplay(testing::Utf16Path(path), utf8);
        for (const std::u16string* line :
             {&report.levelLine, &report.timeLine, &report.pointsLine}) {
            Digest(digest, utf8.narrow(*line) + "\n");
        }
        const std::string points = utf8.narrow(report.pointsLine);
        ++pointsLines[points.find("ERROR") != std::string::npos ? points : "Points: <score>"];
    }
    // The verdicts first: a mismatch there is easier to read than a digest.
    EXPECT_EQ(pointsLines["Points: <score>"], 763);
    EXPECT_EQ(pointsLines["Points: ERROR: WRONG LEVEL! NO POINTS!"], 884);
    EXPECT_EQ(pointsLines["Points: ERROR: Time has to be between 10 and 20 seconds! NO POINTS!"],
              353);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    EXPECT_EQ(std::string(text), "2c9be0c6abd741c8");
}

}  // namespace
}  // namespace zelvan
