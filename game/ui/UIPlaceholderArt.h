// UIPlaceholderArt: the pictures the windows are drawn with until the
// rasterised sprite atlases arrive: one stand-in for every picture of the
// "ui" bundle (content/sprites), in its colours and size, nine-sliced as the
// atlas slices it: panels, popups, ribbons, the coloured buttons, pills,
// bars, toggles, and small icons (star, coin, hint, freeze, strength, cash,
// clock, close, play, the chest parts...). Registered with the UI's sprite
// names ("ui/panel", "icons/star", ...) and drawn by code into a texture the
// first time a window asks for one; the bundle's own pictures replace them
// once it has loaded, and a stand-in never asked for is never drawn.
#pragma once

// Registers every picture once; later calls do nothing. The registrations
// outlive ph::Engine::Reset, as the UI's sprite names do.
void RegisterUIPlaceholderArt();
