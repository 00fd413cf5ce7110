/*
 * Ties an open file descriptor to one owner at a time, with a negative number standing for none;
 * ownership can be moved but not copied, so no descriptor is closed twice.
 */
#pragma once

#include <unistd.h>

#include <utility>

namespace zelvan::inbox {

// A file descriptor closed when its owner goes.
class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // The descriptor held until now passes to `other` and is closed when that one is destroyed,
    // not here.
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace zelvan::inbox
