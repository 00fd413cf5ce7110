#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelvan::inbox {

inline constexpr std::size_t kMaxReasonCharacters = 200;

// A disqualification's reason is shown on the public standings beside the run: 1 to 200
// characters of UTF-8 that read as themselves (no control or invisible characters). Returns
// why `reason` is refused, for the organiser, or nothing when it is fine.
std::optional<std::string> WhyReasonRefused(std::string_view reason);

}  // namespace zelvan::inbox
