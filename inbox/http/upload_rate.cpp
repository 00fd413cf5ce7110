#include "inbox/http/upload_rate.h"

namespace zelvan::inbox {
namespace {
constexpr auto kWindow = std::chrono::seconds(60);
}

std::optional<std::chrono::seconds> UploadRate::admit(const std::string& address,
                                                      Clock::time_point now) {
    if (perMinute_ == 0) {
        return std::nullopt;
    }
    const std::lock_guard lock(mutex_);
    forgetOld(now);
    std::deque<Clock::time_point>& times = recent_[address];
    while (!times.empty() && now - times.front() >= kWindow) {
        times.pop_front();
    }
    if (times.size() >= perMinute_) {
        const auto wait = std::chrono::ceil<std::chrono::seconds>(times.front() + kWindow - now);
        return std::max(wait, std::chrono::seconds(1));
    }
    times.push_back(now);
    return std::nullopt;
}

// Addresses quiet for a whole window are dropped, so that the table holds only the addresses
// of the last minute however many come and go.
void UploadRate::forgetOld(Clock::time_point now) {
    if (now - lastSweep_ < kWindow) {
        return;
    }
    lastSweep_ = now;
    std::erase_if(recent_, [&](const auto& entry) {
        return entry.second.empty() || now - entry.second.back() >= kWindow;
    });
}

}  // namespace zelvan::inbox
