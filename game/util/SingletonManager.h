// SingletonManager<T>: a single-instance component that gathers itself under
// the one persistent "GameController" node, so the managers that must
// outlive scene changes (the game-server client) live in one place.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/util/Extensions.h"
#include "game/util/SingletonComponent.h"

// A SingletonComponent whose node, once it wakes, sits normalised under the
// node tagged "GameController" (made, tagged and kept across scene changes
// when there is none).
template <typename T>
class SingletonManager : public SingletonComponent<T> {
public:
    // The base registration, then moves this node under the "GameController"
    // node with zero local position and rotation and unit scale.
    void Init() override;
};

template <typename T>
void SingletonManager<T>::Init() {
    SingletonComponent<T>::Init();
    ph::Node* node = this->GetNode();
    ph::Scene& scene = node->GetScene();
    ph::Node* controller = scene.FindWithTag("GameController");
    if (!controller) {
        controller = scene.CreateNode("GameController");
        controller->SetTag("GameController");
        scene.KeepAcrossLoads(controller);
    }
    Extensions::ResetParent(*node, controller, true);
}
