// GameSceneSetup: puts the running game together, for the game executable,
// the balance tool and the game's end-to-end tests: every component type the
// game's prefabs name, the play scene, the UI root with its window manager,
// and the scene object that carries the game controller and the boot.
#pragma once

#include "engine/core/Result.h"

namespace GameSceneSetup {

// The resource names of the two authored trees.
inline constexpr const char* PlayScene = "Scene/PlayScene";

// Registers every component type of the engine and the game with the
// component registry. Once at start, before anything is loaded; again is
// harmless.
void RegisterComponents();

struct Options {
    // Run the boot (GameEntry): the loading window, the home window and the
    // server time. Without it the scene is made ready for play at once (the
    // controller initialised, gravity doubled, the window bundle loading), as
    // headless tools and tests want.
    bool boot = true;
};

// Builds the game into the running scene. A missing or broken scene or UI
// root is a failure naming it; nothing is left half-made in that case.
ph::Result<void> Build(const Options& options);

// True once the window bundle has loaded (a level can be shown).
bool WindowsReady();

}  // namespace GameSceneSetup
