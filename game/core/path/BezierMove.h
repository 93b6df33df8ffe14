// BezierMove: moves its node along a quadratic Bézier curve over a fixed
// time after an optional delay, once per frame in LateUpdate by the scaled
// frame time, then calls onMoveEnd and removes itself. It is meant to be
// added to a node and started in the same frame:
//
//   node->AddComponent<BezierMove>()->Move(0.8f, from, bend, to, [] { ... }, 0);
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BezierMove : public ph::Component {
public:
    static constexpr const char* ClassName = "BezierMove";

    // The node moved (this component's own).
    ph::Node* tr = nullptr;
    // Scaled seconds since Move.
    float time = 0;
    // Share of the curve covered, from 0; 1 or more at the end.
    float progress = 0;
    // Seconds the curve takes, after the delay.
    float duration = 0;
    ph::Vec3 start{0, 0, 0};
    ph::Vec3 center{0, 0, 0};
    ph::Vec3 end{0, 0, 0};
    // Called once at the end; may be empty.
    std::function<void()> onMoveEnd;
    // Seconds to stay put before moving.
    float delayDuration = 0;

    // Starts the motion (world positions). The node stays where it is for
    // `delayDuration`, then follows the curve from `start` through the pull
    // of `center` to `end` in `duration` seconds.
    void Move(float duration, const ph::Vec3& start, const ph::Vec3& center, const ph::Vec3& end,
              std::function<void()> onMoveEnd, float delayDuration);

    // True from Move until the end is reached.
    bool IsMoving() const { return moving_; }

protected:
    void LateUpdate() override;

private:
    bool moving_ = false;
};
