#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace zelvan::inbox {

// At most `perMinute` uploads from one address in any 60 seconds.
class UploadRate {
  public:
    using Clock = std::chrono::steady_clock;

    explicit UploadRate(unsigned perMinute) : perMinute_(perMinute) {}

    // Counts an upload from `address` at `now`, or refuses it and says after how many whole
    // seconds the next one would be taken.
    std::optional<std::chrono::seconds> admit(const std::string& address, Clock::time_point now);

  private:
    void forgetOld(Clock::time_point now);

    unsigned perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> recent_;
    Clock::time_point lastSweep_{};
};

}  // namespace zelvan::inbox
