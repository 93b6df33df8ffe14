/*
 * Steps through frames by accumulated time and hands the current one to the node's SpriteRenderer.
 * Play resets the state, Update advances it and Show displays it.
 */
#include "engine/render/SpriteAnimation.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace ph {

void SpriteAnimation::SetFrameTime(float seconds) {
    frameTime_ = std::max(1e-4f, seconds);
}

void SpriteAnimation::Play() {
    playing_ = !frames_.empty();
    index_ = 0;
    elapsed_ = 0;
    Show();
}

void SpriteAnimation::OnEnable() {
    if (playOnEnable_) Play();
}

void SpriteAnimation::Update() {
    if (!playing_) return;
    elapsed_ += unscaled_ ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    const int count = static_cast<int>(frames_.size());
    // A long tick may pass several frames: 0.25 s at 0.1 s each moves two and keeps 0.05 s.
    while (playing_ && elapsed_ >= frameTime_) {
        elapsed_ -= frameTime_;
        if (index_ + 1 < count) {
            ++index_;
        } else if (loop_) {
            index_ = 0;
        } else {
            // Cleared before the callback, so a Play() made inside it stays in force.
            playing_ = false;
            Show();
            if (onComplete_) onComplete_();
            return;
        }
    }
    Show();
}

void SpriteAnimation::Show() {
    if (frames_.empty()) return;
    if (auto* renderer = GetNode()->GetComponent<SpriteRenderer>())
        renderer->SetSprite(frames_[static_cast<std::size_t>(
            std::clamp(index_, 0, static_cast<int>(frames_.size()) - 1))]);
}

}  // namespace ph
