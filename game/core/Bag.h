// Bag: brings a level's items into the scene. It flies in, hovers along one
// of four stored paths while it shakes, releases a batch of items at its drop
// points at every drop moment of the shake, and flies out.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/util/OptimizedComponent.h"

namespace ph {
class Animator;
class Node;
}  // namespace ph

class PathMove;

// Prefab type "Bag". Authored fields: "dropPoints" (a list of node
// references, { "node": path } with paths below the bag's own node), "bagAni" (a node with the
// Animator), "trBagContent", "trTarget" and "pathMove" (a node with the PathMove).
//
// The animator lives on the bag's own node so that its animation events
// reach the bag: the "shake" state calls "OnDropDown" at each drop moment,
// and may call "OnShakePulse" to give the body a wobble.
class Bag : public OptimizedComponent {
public:
    // Where the body starts, and where it leaves to (world positions).
    static constexpr ph::Vec3 inPos{8.7f, 0, 12.2f};
    static constexpr ph::Vec3 outPos{0, 11.81f, 15.35f};
    // Seconds of the fly-in and of the fly-out.
    static constexpr float MoveDuration = 0.833f;
    // The hover: speed along the path, and how many stored paths there are
    // ("BagMove01" to "BagMove04").
    static constexpr float HoverSpeed = 10;
    static constexpr int HoverPathCount = 4;

    // Where items are released; the length is the batch size.
    std::vector<ph::Node*> dropPoints;
    // The bag's animator, with the triggers "shake" and "normal".
    ph::Animator* bagAni = nullptr;
    // The bag's body, which flies in and out.
    ph::Node* trBagContent = nullptr;
    // The point the hover path leads to.
    ph::Node* trTarget = nullptr;
    // The path mover that makes the bag hover.
    PathMove* pathMove = nullptr;
    // The two actions given to MoveIn.
    std::function<void()> onBagDropDown;
    std::function<void()> onMoveOutEnded;

    // Shows the bag and flies its body in from inPos to the origin; then
    // hovers and shakes. `onBagDropDown` is called at every drop moment,
    // `onMoveOutEnded` once the bag has flown out.
    void MoveIn(std::function<void()> onBagDropDown, std::function<void()> onMoveOutEnded);
    // Stops the shake and the hover and flies the body out to outPos.
    void MoveOut();

    // The sequence's own steps.
    // Starts the hover on a path chosen at random, then Shake.
    void OnMoveInEnded();
    // Sets the trigger "shake".
    void Shake();
    // A drop moment of the shake animation: calls onBagDropDown.
    void OnDropDown();
    // Hides the bag, puts the body back at its origin, calls onMoveOutEnded.
    void OnMoveOutEnded();

    // The name of the hover path n, 1 to 4: "BagMove01" to "BagMove04".
    static std::string HoverPathName(int n);

protected:
    bool HandleMessage(std::string_view method, std::string_view arg) override;
    ph::Result<void> ReadFields(const ph::PrefabFields& fields) override;

private:
    void Pulse();
    ph::Tween moveTween_;
};
