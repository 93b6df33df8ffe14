// Screen: the drawing surface's size in pixels and its density. The app sets
// it from the window (or from its configured size when offscreen or headless);
// cameras take their aspect from it. Before an app exists it is the game's
// reference portrait screen, 1080 x 1920, so headless code sees a real shape.
#pragma once

namespace ph {

class Screen {
public:
    // Width and height of the drawing surface in pixels.
    static int Width();
    static int Height();
    // Dots per inch of the display; 0 when unknown.
    static float Dpi();
    // Set by the app when the surface is made or resized; sizes below 1 are
    // taken as 1. Engine::Reset leaves these alone: they describe the machine.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
};

}  // namespace ph
