// Test: replays a stored path on its node, to check a route in a scene.
// At start it adds a path mover; in a frame in which `startMove` is set it
// clears it and sends the mover along `pathName` towards `targetPoint`
// (as stored when there is no target), without looping.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

class PathMove;

namespace PathMaker {

class Test : public ph::Component {
public:
    static constexpr const char* ClassName = "PathMaker.Test";

    std::string pathName = "Path01";
    float speed = 10;
    float acclection = 0;
    bool autoRotate = true;
    ph::Node* targetPoint = nullptr;
    bool startMove = false;
    // The mover added at start.
    PathMove* pathMove = nullptr;

protected:
    void Start() override;
    void Update() override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};

}  // namespace PathMaker
