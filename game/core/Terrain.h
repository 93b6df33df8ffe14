// Terrain: the geometry of the play scene. At boot it fits the floor, the four
// walls (with an opening in the bottom wall towards the result area) and the
// result area to the screen; it shows the scene for a game and hides it
// afterwards, and owns the places and the trigger border of the result area.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "game/core/IGameStateListener.h"
#include "game/util/OptimizedComponent.h"

namespace ph {
class Animator;
class Collider;
class MeshRenderer;
class Node;
}  // namespace ph

// Prefab type "Terrain". Authored fields: the floats "resultScreenPosY",
// "bottomCenterWidth", "bottomCenterSpace", "spaceTop", "spaceMiddle",
// "spaceBottom"; the renderers "bg", "bg1", "leftResult", "rightResult" and
// the collider "resultBorderCollider" and animator "result" (references to
// nodes carrying them); every tr* member as a node reference; "resultClip"
// (the name of the result animator's put-in state).
//
// One world unit is 100 pixels of the window layer's logical resolution.
class Terrain : public OptimizedComponent, public IGameStateListener {
public:
    // --- authored -------------------------------------------------------------
    // Height of the result area above the bottom of the screen, logical pixels.
    float resultScreenPosY = 251;
    // Width of the opening in the bottom wall, world units.
    float bottomCenterWidth = 3.38f;
    // How far the bottom centre piece sits below the bottom wall, world units.
    float bottomCenterSpace = 2.2f;
    // The screen bands above and below the play area (HUD top band, result
    // area band), logical pixels; the top band is measured from the window
    // layers' top edge (below a notch). spaceBottom is not read.
    float spaceTop = 0;
    float spaceMiddle = 0;
    float spaceBottom = 0;

    // The renderers of the floor pieces and of the two result slots.
    ph::MeshRenderer* bg = nullptr;
    ph::MeshRenderer* bg1 = nullptr;
    ph::MeshRenderer* leftResult = nullptr;
    ph::MeshRenderer* rightResult = nullptr;
    // The two floor planes, each 10 x 10 units at scale 1.
    ph::Node* trPlaneBottom = nullptr;
    ph::Node* trPlaneTop = nullptr;
    // The side and top walls (unit-thick boxes).
    ph::Node* trLeft = nullptr;
    ph::Node* trRight = nullptr;
    ph::Node* trTop = nullptr;
    // The bottom wall pieces left and right of the opening.
    ph::Node* trBorderLeft = nullptr;
    ph::Node* trBorderRight = nullptr;
    // The piece below the opening and the two joining it to the bottom wall.
    ph::Node* trBottomCenter = nullptr;
    ph::Node* trBottomLeft = nullptr;
    ph::Node* trBottomRight = nullptr;
    // The border of the result area: solid while the bag drops, a trigger
    // when items may pass into the area.
    ph::Collider* resultBorderCollider = nullptr;
    // Where the tutorial hand points.
    ph::Node* trGuidePoint = nullptr;
    // The middle of the result area (where pairs merge), the two slots and
    // the nodes inside them that hold an item.
    ph::Node* trResult = nullptr;
    ph::Node* trLeftResult = nullptr;
    ph::Node* trRightResult = nullptr;
    ph::Node* trLeftResultContent = nullptr;
    ph::Node* trRightResultContent = nullptr;
    // The result area's animator, with the trigger "play", and the name of
    // its put-in animation.
    ph::Animator* result = nullptr;
    std::string resultClip;

    // --- computed ---------------------------------------------------------------
    // The play area: x 0, y its centre offset, width, height; world units.
    ph::Rect BorderRect{0, 0, 0, 0};
    // Half the length of the put-in animation, seconds.
    float PutInDuration() const;

    // The logical resolution of the window layer: the reference 1080 x 1920
    // widened along the screen's longer side.
    static ph::Vec2 LogicalResolution();
    // How far the window layers' top edge sits below the screen's top
    // (the display notch), logical pixels; 0 without a window manager. The
    // band above the play area grows by it.
    static float HudTopInset();

    // --- game flow ----------------------------------------------------------------
    // Once, at boot: fits camera, floor, walls and result area to the screen
    // and hides the terrain.
    void GameInit() override;
    // Shows the terrain.
    void GameStart() override;
    // Hides the terrain.
    void GameIdle() override;
    void GamePause() override {}
    void GameResume() override {}
    void GameClear() override {}

    // The result border becomes a trigger (items pass into the result area)
    // or solid (falling items bounce off it).
    void SetResultTrigger(bool isTrigger);
    // Plays the result area's put-in animation (trigger "play").
    void PlayResultAnimation();

protected:
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;
};
