// RotateAnimation: turns its node at a constant speed about one of its
// local axes, on game time (so it stands still while the game is paused).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"

class RotateAnimation : public ph::Component {
public:
    enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };

    // Degrees per second.
    float speed = 100;
    // 0: the angle decreases (clockwise about Z, seen from the front);
    // anything else: it increases.
    int direction = 0;
    Axis axis = Axis::Z;
    // The node itself, found when the component wakes.
    ph::Node* tr = nullptr;

protected:
    void Awake() override;
    // Adds ±speed x the frame's game time to the angle about the axis.
    void Update() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};
