// Pipe: a scene decoration made of pipe pieces, shown around the play area
// during a game. It answers the game-state calls, though nothing makes them.
#pragma once

#include "game/core/IGameStateListener.h"
#include "game/util/OptimizedComponent.h"

namespace ph {
class Node;
}  // namespace ph

// Prefab type "Pipe". Authored fields: the node references "gaBottom",
// "gaTop", "gaLeft", "gaRight", "gaUpwards" and "gaBackwards".
class Pipe : public OptimizedComponent, public IGameStateListener {
public:
    ph::Node* gaBottom = nullptr;
    ph::Node* gaTop = nullptr;
    ph::Node* gaLeft = nullptr;
    ph::Node* gaRight = nullptr;
    ph::Node* gaUpwards = nullptr;
    // Never changed.
    ph::Node* gaBackwards = nullptr;

    // Hide the side, top, bottom and upward pieces.
    void GameInit() override;
    void GameIdle() override;
    // Hides the bottom piece and shows the sides, the top and the upward piece.
    void GameStart() override;
    void GameClear() override {}
    void GamePause() override {}
    void GameResume() override {}

protected:
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;

private:
    static void SetActive(ph::Node* node, bool active);
};
