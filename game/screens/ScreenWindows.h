// ScreenWindows: every window class of the game in the component registry,
// under its Name, so window prefabs can carry them, with the widgets and the
// cash-and-coin display the prefabs carry. Call once at start, after
// RegisterUIFramework. A new window class adds one line here.
#pragma once

void RegisterScreenWindows();

// Everything a window prefab needs in the registry, from the engine's UI,
// animation and drawing components up to the window classes: what a program
// showing windows registers (the game, the window preview, the window tests).
void RegisterWindowStack();
