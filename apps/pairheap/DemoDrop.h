// DemoDrop: the falling-heap demo of the game executable. It builds the
// play tray (floor, walls, the result tray below) and drops items chosen at
// random from the item table, built from their models, so the heap can be
// watched falling and settling. The game's real scene replaces it later.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Result.h"

struct DemoDropStats {
    int items = 0;        // items dropped
    int awakeBodies = 0;  // bodies still moving at the end
    float lowestY = 0;    // the lowest item: below the floor means one fell through
};

class DemoDrop {
public:
    // Builds the tray and `count` items into the running scene. Items come
    // from the shipped item table and models; `seed` picks them.
    static ph::Result<DemoDrop> Build(int count, std::uint32_t seed);
    // What the heap looks like now.
    DemoDropStats Stats() const;

private:
    int count_ = 0;
};
