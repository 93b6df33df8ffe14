// AnimatorSystem: the frame service that advances every live Animator in
// the Animators step (7b). Internal to engine/anim: animators join and leave
// it themselves as they are enabled and disabled.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/FrameSystem.h"

namespace ph {

class Animator;

class AnimatorSystem final : public FrameSystem {
public:
    static constexpr std::uint32_t NoSlot = 0xffffffffu;

    static void Add(Animator& animator);
    static void Remove(Animator& animator);

    void Step(FramePhase phase) override;
    void Reset() override;

private:
    static AnimatorSystem& Instance();
    void Compact();

    std::vector<Animator*> animators_;  // null where one left during a step
    std::size_t holes_ = 0;
    bool stepping_ = false;
};

}  // namespace ph
