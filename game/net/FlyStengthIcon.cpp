/*
 * Flies an icon to a target node while input is off, then hands control to a callback. OnEnable
 * records the resting place, Fly starts a scaling sequence and the Move routine side by side, and
 * ResetPos puts the icon back.
 */
#include "game/net/FlyStengthIcon.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/routine/RoutineWait.h"
#include "engine/routine/Routines.h"
#include "engine/tween/tween.h"
#include "engine/ui/InputDispatcher.h"
#include "game/audio/SoundController.h"
#include "game/audio/SoundType.h"
#include "game/ui/UIManager.h"

namespace {
constexpr float FlySeconds = 0.6F;

void SetInput(bool on) {
    if (UIManager* ui = UIManager::InstanceIfAny())
        if (ui->inputDispatcher) ui->inputDispatcher->SetEnabled(on);
}
}  // namespace

void FlyStengthIcon::OnEnable() {
    // The parent, position and scale recorded here are what ResetPos restores, so the icon should
    // be at rest whenever it is enabled.
    Instance = this;
    ph::Node* node = GetNode();
    originParent = node->Parent();
    originLocalPos = node->LocalPosition();
    originLocalScale = node->LocalScale();
}

void FlyStengthIcon::OnDestroy() {
    // Another icon may have taken over Instance since, and its entry must survive.
    if (Instance == this) Instance = nullptr;
}

void FlyStengthIcon::Fly(std::function<void()> callback, ph::Node* target) {
    ph::Node* node = GetNode();
    // The index belongs to the current parent, so it is read before the icon moves under the
    // target. ResetPos relies on it.
    sibling = node->SiblingIndex();
    if (target) node->SetParent(target, true);
    SetInput(false);
    if (target) ph::Routines::Start(*this, Move(target));
    // Scaling takes 0.6 seconds and the pause 0.3, so input returns and the callback runs after
    // about 0.9 seconds, leaving time for the movement. Without a target only the scaling happens.
    ph::Tweens::NewSequence()
        .Append(ph::Tweens::Scale(*node, ph::Vec3(1.3F, 1.3F, 1), FlySeconds))
        .AppendInterval(0.3F)
        .AppendCallback([this, node, target, callback = std::move(callback)] {
            SetInput(true);
            if (callback) callback();
            // Where the flight ends: on the target, unless the callback put
            // the icon back (ResetPos), which then wins.
            if (target && node->Parent() == target) node->SetLocalPosition(target->LocalPosition());
        });
}

ph::Routine FlyStengthIcon::Move(ph::Node* target) {
    ph::Node* node = GetNode();
    const ph::Vec3 start = node->Position();
    float timer = 0;
    while (timer < FlySeconds) {
        timer += ph::Time::DeltaTime();
        // The clamp stops a long frame from overshooting: a timer of 0.75 gives 1, not 1.25.
        const float t = std::min(timer / FlySeconds, 1.0F);
        // The target's position is read anew each frame, so a moving target is followed.
        node->SetPosition(start + (target->Position() - start) * t);
        co_await ph::EndOfFrame();
    }
    node->SetPosition(target->Position());
    SoundController::Instance()->PlaySound(static_cast<std::int32_t>(SoundType::StrengthFlyEnd));
}

void FlyStengthIcon::ResetPos() {
    ph::Node* node = GetNode();
    // The parent comes first, because the local position, scale and sibling index are all relative
    // to it.
    node->SetParent(originParent, false);
    node->SetLocalPosition(originLocalPos);
    node->SetLocalScale(originLocalScale);
    node->SetSiblingIndex(sibling);
}
