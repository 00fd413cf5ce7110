#pragma once

#include <cstddef>
#include <ostream>

namespace zelvan {

// "judged N of M" on one line that is overwritten in place and wiped when the batch ends, so
// that nothing of it stays in a terminal or reaches a file. Writes only when enabled.
class ProgressMeter {
  public:
    // Batches below this size finish too fast for a meter to help.
    static constexpr std::size_t kMinimumBatch = 200;

    ProgressMeter(std::ostream& out, std::size_t total, bool enabled);
    ~ProgressMeter();
    ProgressMeter(const ProgressMeter&) = delete;
    ProgressMeter& operator=(const ProgressMeter&) = delete;

    // Called after each recording; redraws about a hundred times per batch, not per file.
    void advance();
    // Wipes the line so that a message can be written in its place; the next advance draws it
    // again.
    void clear();
    // Wipes the line; the destructor does it too.
    void finish();

  private:
    void draw();

    std::ostream& out_;
    std::size_t total_;
    std::size_t done_ = 0;
    std::size_t nextDraw_ = 0;
    std::size_t drawnWidth_ = 0;
    bool enabled_;
};

}  // namespace zelvan
