// SpriteAnimation: shows a list of sprites one after the other on the
// SpriteRenderer of its node (a flip-book: the merge burst, a sparkle).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace ph {

class SpriteRenderer;

class SpriteAnimation : public Component {
public:
    const std::vector<std::shared_ptr<Sprite>>& Frames() const { return frames_; }
    void SetFrames(std::vector<std::shared_ptr<Sprite>> frames) { frames_ = std::move(frames); }
    // Seconds each frame stays.
    float FrameTime() const { return frameTime_; }
    void SetFrameTime(float seconds);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // Real time instead of scaled time (runs while the game is paused).
    bool UnscaledTime() const { return unscaled_; }
    void SetUnscaledTime(bool unscaled) { unscaled_ = unscaled; }
    // Starts from the first frame each time the component is enabled.
    bool PlayOnEnable() const { return playOnEnable_; }
    void SetPlayOnEnable(bool play) { playOnEnable_ = play; }
    // Called once when a non-looping animation shows its last frame out.
    void SetOnComplete(std::function<void()> onComplete) { onComplete_ = std::move(onComplete); }

    // Starts again from the first frame.
    void Play();
    // Stops on the frame shown now.
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    // The frame shown now, from 0.
    int FrameIndex() const { return index_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show();

    std::vector<std::shared_ptr<Sprite>> frames_;
    float frameTime_ = 1.0f / 12.0f;
    bool loop_ = false;
    bool unscaled_ = false;
    bool playOnEnable_ = true;
    std::function<void()> onComplete_;
    bool playing_ = false;
    int index_ = 0;
    float elapsed_ = 0;
};

}  // namespace ph
