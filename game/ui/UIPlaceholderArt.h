// UIPlaceholderArt: the pictures the windows are drawn with until the
// rasterised sprite atlases arrive: rounded panels and buttons (white, tinted
// by their images, nine-sliced), a round button, a soft panel shadow, and
// small coloured icons (star, coin, hint, freeze, strength, cash, the chest
// parts and the two Korean account kinds). Drawn by code into textures and
// registered with the UI's sprite names ("ui/panel", "icons/star", ...).
#pragma once

// Registers every picture once; later calls do nothing. The registrations
// outlive ph::Engine::Reset, as the UI's sprite names do.
void RegisterUIPlaceholderArt();
