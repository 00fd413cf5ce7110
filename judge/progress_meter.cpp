/*
 * Keeps a running count on one terminal line, rewriting it after a carriage return and blanking it
 * before other output. The count goes on even when drawing is off, and the width last drawn tells
 * the wipe how many blanks it needs.
 */
#include "judge/progress_meter.h"

#include <algorithm>
#include <string>

namespace zelvan {

ProgressMeter::ProgressMeter(std::ostream& out, std::size_t total, bool enabled)
    : out_(out), total_(total), enabled_(enabled) {}

ProgressMeter::~ProgressMeter() {
    finish();
}

void ProgressMeter::advance() {
    ++done_;
    if (enabled_ && (done_ >= nextDraw_ || done_ == total_)) {
        draw();
        // A step of one percent plus one is never zero, even for small totals: with 1000
        // recordings the draws come at 1, 12, 23 and so on, and at 1000 itself.
        nextDraw_ = done_ + total_ / 100 + 1;
    }
}

void ProgressMeter::clear() {
    if (enabled_ && drawnWidth_ > 0) {
        out_ << '\r' << std::string(drawnWidth_, ' ') << '\r' << std::flush;
        drawnWidth_ = 0;
        // Makes the very next advance draw, whatever step was pending.
        nextDraw_ = done_;
    }
}

void ProgressMeter::finish() {
    clear();
    // Later advances still count but write nothing, so a second finish from the destructor is
    // harmless.
    enabled_ = false;
}

void ProgressMeter::draw() {
    const std::string text =
        "zelvan-judge: judged " + std::to_string(done_) + " of " + std::to_string(total_);
    out_ << '\r' << text;
    // Blanks over the end of a longer earlier text; the count only grows, but be safe.
    if (text.size() < drawnWidth_) {
        out_ << std::string(drawnWidth_ - text.size(), ' ');
    }
    out_ << std::flush;
    drawnWidth_ = std::max(drawnWidth_, text.size());
}

}  // namespace zelvan
