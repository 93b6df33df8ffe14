// ScreenWindows: every window class of the game in the component registry,
// under its Name, so window prefabs can carry them. Call once at start, after
// RegisterUIFramework. A new window class adds one line here.
#pragma once

void RegisterScreenWindows();
