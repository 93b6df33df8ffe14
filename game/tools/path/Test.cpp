/*
 * Drives a path mover from a flag that acts as a one-shot trigger. Start must have added the mover
 * before Update can pass the request on; until then the flag stays set.
 */
#include "game/tools/path/Test.h"

#include "engine/core/Prefab.h"
#include "game/core/path/PathMove.h"

namespace PathMaker {

void Test::Start() {
    pathMove = GetNode()->AddComponent<PathMove>();
}

void Test::Update() {
    if (!startMove || !pathMove) return;
    // Cleared before the move, so one setting starts one run instead of restarting it each frame.
    startMove = false;
    if (targetPoint)
        pathMove->Move(nullptr, targetPoint->Position(), pathName, speed, acclection, autoRotate,
                       false);
    else
        pathMove->Move(nullptr, pathName, speed, acclection, autoRotate, false);
}

ph::Result<void> Test::ReadFields(const ph::PrefabFields& fields) {
    // The list is built before the loop runs, so all fields are read even if an early one fails;
    // the first failure in this order is returned.
    for (auto r : {fields.Read("pathName", pathName), fields.Read("speed", speed),
                   fields.Read("acclection", acclection), fields.Read("autoRotate", autoRotate),
                   fields.Read("targetPoint", targetPoint), fields.Read("startMove", startMove)})
        if (!r) return r;
    return {};
}

}  // namespace PathMaker
