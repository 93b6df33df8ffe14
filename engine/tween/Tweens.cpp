/*
 * Each factory has TweenSystem create a slot for one kind of tween, writes the end value into it
 * and returns a handle built from the slot's index and generation. The slot can be filled after
 * Create because the tween first advances in a later Tweens step. Start values are not read here,
 * so a tween made now begins from whatever holds when it starts. The kill and query calls pass
 * straight to the same TweenSystem.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenSystem.h"

namespace ph {

namespace {
TweenData& MakeNodeTween(TweenKind kind, Node& node, const Vec3& to, float duration) {
    TweenData& t = TweenSystem::Instance().Create(kind, &node, duration);
    t.to = Vec4(to, 0);
    return t;
}
}  // namespace

Tween Tweens::Move(Node& node, const Vec3& to, float duration) {
    const TweenData& t = MakeNodeTween(TweenKind::Position, node, to, duration);
    return {t.index, t.generation};
}

Tween Tweens::LocalMove(Node& node, const Vec3& to, float duration) {
    const TweenData& t = MakeNodeTween(TweenKind::LocalPosition, node, to, duration);
    return {t.index, t.generation};
}

Tween Tweens::Scale(Node& node, const Vec3& to, float duration) {
    const TweenData& t = MakeNodeTween(TweenKind::LocalScale, node, to, duration);
    return {t.index, t.generation};
}

Tween Tweens::Scale(Node& node, float to, float duration) {
    return Scale(node, Vec3(to), duration);
}

// Fast reduces the angles to an orientation, so the route is lost: from zero, 270 about z turns
// back by 90. Beyond360 stores the degrees themselves and travels the full 270.
Tween Tweens::LocalRotate(Node& node, const Vec3& degrees, float duration, RotateMode mode) {
    if (mode == RotateMode::Fast) return LocalRotate(node, EulerToQuat(degrees), duration);
    const TweenData& t = MakeNodeTween(TweenKind::LocalEuler, node, degrees, duration);
    return {t.index, t.generation};
}

Tween Tweens::LocalRotate(Node& node, const Quat& to, float duration) {
    TweenData& t = TweenSystem::Instance().Create(TweenKind::LocalRotation, &node, duration);
    t.qTo = to;
    return {t.index, t.generation};
}

Tween Tweens::Path(Node& node, std::span<const Vec3> points, float duration, PathSpace space) {
    TweenData& t = TweenSystem::Instance().Create(
        space == PathSpace::World ? TweenKind::Path : TweenKind::LocalPath, &node, duration);
    // Slot 0 is for the position at the start, read when the tween starts.
    t.path.assign(points.size() + 1, Vec3(0));
    // Point i goes to slot i + 1, so three points fill slots 1 to 3 of four. The points are
    // copied, so the caller's span need not outlive this call.
    std::copy(points.begin(), points.end(), t.path.begin() + 1);
    return {t.index, t.generation};
}

// There is no node behind this tween, so whatever the two functions capture by reference must stay
// valid until the tween ends.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                 float duration) {
    TweenData& t = TweenSystem::Instance().Create(TweenKind::Float, nullptr, duration);
    t.getFloat = std::move(getter);
    t.setFloat = std::move(setter);
    t.to = Vec4(to, 0, 0, 0);
    return {t.index, t.generation};
}

Tween Tweens::ToColor(std::function<Color()> getter, std::function<void(const Color&)> setter,
                      const Color& to, float duration) {
    TweenData& t = TweenSystem::Instance().Create(TweenKind::Color, nullptr, duration);
    t.getColor = std::move(getter);
    t.setColor = std::move(setter);
    t.to = Vec4(to.r, to.g, to.b, to.a);
    return {t.index, t.generation};
}

Sequence Tweens::NewSequence() {
    const TweenData& t = TweenSystem::Instance().Create(TweenKind::Sequence, nullptr, 0);
    return {t.index, t.generation};
}

int Tweens::Kill(const void* target, bool complete) {
    return TweenSystem::Instance().KillTarget(target, complete);
}

void Tweens::KillAll() {
    TweenSystem::Instance().KillAll();
}

// Null gives false without a lookup, so tweens about nothing never match it.
bool Tweens::IsTweening(const void* target) {
    return target && TweenSystem::Instance().HasTarget(target);
}

std::size_t Tweens::ActiveCount() {
    return TweenSystem::Instance().LiveCount();
}

}  // namespace ph
