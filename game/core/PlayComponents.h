// The play scene's components by name for prefabs: "Item", "ItemManager",
// "Terrain", "Bag", "Boom", "Pipe", "OrganicPosition", "OrganicVisible" and
// "SceneModel".
#pragma once

// Registers them with ph::ComponentRegistry, together with the engine's
// physics, render, animator and path components the play scene carries.
// Call once at start, before the scene prefab is loaded; again is harmless.
void RegisterPlayComponents();
