#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace ph {

AnimatorSystem& AnimatorSystem::Instance() {
    // Never destroyed: animators may still leave while the program's
    // statics are torn down, and the engine keeps a pointer to it.
    static AnimatorSystem& instance = []() -> AnimatorSystem& {
        auto* system = new AnimatorSystem;
        Engine::Install(*system);
        return *system;
    }();
    return instance;
}

void AnimatorSystem::Add(Animator& animator) {
    AnimatorSystem& s = Instance();
    if (animator.slot_ != NoSlot) return;
    animator.slot_ = static_cast<std::uint32_t>(s.animators_.size());
    s.animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    AnimatorSystem& s = Instance();
    const std::uint32_t slot = animator.slot_;
    animator.slot_ = NoSlot;
    // A slot from before a reset names nothing any more.
    if (slot >= s.animators_.size() || s.animators_[slot] != &animator) return;
    s.animators_[slot] = nullptr;
    ++s.holes_;
    if (!s.stepping_ && s.holes_ > 32 && s.holes_ * 2 > s.animators_.size()) s.Compact();
}

void AnimatorSystem::Compact() {
    std::size_t kept = 0;
    for (Animator* a : animators_) {
        if (!a) continue;
        a->slot_ = static_cast<std::uint32_t>(kept);
        animators_[kept++] = a;
    }
    animators_.resize(kept);
    holes_ = 0;
}

void AnimatorSystem::Step(FramePhase phase) {
    if (phase != FramePhase::Animators || animators_.empty()) return;
    stepping_ = true;
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // Animators enabled by an event during the step begin with the next one.
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Animator* a = animators_[i]) a->Advance(a->UnscaledTime() ? unscaled : scaled);
    stepping_ = false;
    if (holes_) Compact();
}

void AnimatorSystem::Reset() {
    // The scene is gone, so every animator has left already; nothing here is
    // looked at again.
    animators_.clear();
    holes_ = 0;
    stepping_ = false;
}

}  // namespace ph
