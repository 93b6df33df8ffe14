// StraightMove: moves its node in a straight line towards a target in the
// x-y plane (the window layer's plane), once per frame in LateUpdate by the
// scaled frame time. The node's right axis is turned along the line at the
// start. Without `loop` it stops at the target, which it reaches exactly, and
// calls onMoveEnd; with `loop` it goes on in that direction for ever.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class StraightMove : public ph::Component {
public:
    static constexpr const char* ClassName = "StraightMove";

    // Called once when the target is reached; may be empty.
    std::function<void()> onMoveEnd;
    // Kept from Move; the line is always turned to.
    bool autoRotate = false;
    // Go on past the target for ever.
    bool loop = false;

    // Starts the move from where the node is towards `targetPos` (its z is
    // left out of the direction, not of the final position). A move to where
    // the node already is ends on the next frame.
    void Move(std::function<void()> onMoveEnd, const ph::Vec3& targetPos, float speed,
              float acceleration, bool autoRotate, bool loop);
    // Calls onMoveEnd if set.
    void End();

    // True while the move is under way.
    bool IsMoving() const { return moving_; }

protected:
    void LateUpdate() override;

private:
    bool moving_ = false;
    ph::Vec3 origin_{0, 0, 0};
    ph::Vec3 offset_{0, 0, 0};
    ph::Vec3 direction_{0, 0, 0};
    ph::Vec3 target_{0, 0, 0};
    float speed_ = 0;
    float acceleration_ = 0;
};
