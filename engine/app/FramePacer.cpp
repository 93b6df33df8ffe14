/*
 * Paces frames against a steady clock by moving a deadline on one period at a time.
 */
#include "engine/app/FramePacer.h"

#include <thread>

namespace ph {

void FramePacer::Wait(int fps) {
    const auto now = std::chrono::steady_clock::now();
    if (fps <= 0) {
        started_ = false;
        return;
    }
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / fps));
    // Less than one period late, the deadline stands, so the next frame is shortened.
    if (!started_ || now > next_ + period) {
        next_ = now + period;
        started_ = true;
        return;
    }
    std::this_thread::sleep_until(next_);
    next_ += period;
}

}  // namespace ph
