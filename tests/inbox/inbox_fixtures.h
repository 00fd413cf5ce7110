#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace zelvan::testing_inbox {

std::vector<std::byte> ReadFileBytes(const std::filesystem::path& path);
std::u16string Utf16(const std::string& utf8);

// A recording that scores (the example cup's alice/run2.rec), and the same run with its
// `n`-th frame byte changed, so that each n gives other bytes with the same verdict.
std::vector<std::byte> ScoringRecording(unsigned n = 0);

// A recording played on another level.
std::vector<std::byte> WrongLevelRecording();

}  // namespace zelvan::testing_inbox
