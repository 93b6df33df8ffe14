/*
 * Moves a node along a fixed x-y direction that Move works out once, while LateUpdate adds the
 * steps and tests for arrival against the starting point.
 */
#include "game/core/path/StraightMove.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/core/path/PathRotation.h"

void StraightMove::Move(std::function<void()> onEnd, const ph::Vec3& targetPos, float speed,
                        float acceleration, bool rotate, bool loopMove) {
    onMoveEnd = std::move(onEnd);
    autoRotate = rotate;
    loop = loopMove;
    ph::Node* node = GetNode();
    origin_ = node->Position();
    target_ = targetPos;
    offset_ = targetPos - origin_;
    offset_.z = 0;
    const float length = glm::length(offset_);
    direction_ = length > 0 ? offset_ / length : ph::Vec3(0, 0, 0);
    // Without a length there is no direction to turn to, so the node keeps its rotation.
    if (length > 0)
        node->SetRotation(ShortestRotation(ph::Vec3(1, 0, 0), direction_, ph::Vec3(0, 0, 1)));
    speed_ = speed;
    acceleration_ = acceleration;
    moving_ = true;
}

void StraightMove::End() {
    if (onMoveEnd) onMoveEnd();
}

void StraightMove::LateUpdate() {
    if (!moving_) return;
    ph::Node* node = GetNode();
    const float deltaTime = ph::Time::DeltaTime();
    node->SetPosition(node->Position() + direction_ * speed_ * deltaTime);
    speed_ += acceleration_ * deltaTime;
    if (loop) return;
    const ph::Vec3 moved = node->Position() - origin_;
    const float offsetLength2 = glm::dot(offset_, offset_);
    // A move to where the node already is could never pass its target, and
    // whoever waits for the end would wait for ever: it ends at once.
    if (glm::dot(moved, moved) > offsetLength2 || offsetLength2 == 0) {
        // Cleared before End, so the callback already sees IsMoving as false.
        moving_ = false;
        node->SetPosition(target_);
        End();
    }
}
