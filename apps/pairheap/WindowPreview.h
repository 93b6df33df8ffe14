// WindowPreview: shows one window of the game by itself, offscreen, in the
// language of a given locale, and saves a screenshot; for reviewing window
// layouts in every language without playing up to them. The game
// executable offers it as `--window NAME --lang CODE`.
#pragma once

#include <iosfwd>
#include <string>

struct WindowPreviewOptions {
    // The window's class name ("MainWindow").
    std::string window;
    // The host locale whose language the texts follow ("ja_JP", "en_US").
    std::string locale = "en_US";
    // PNG file for the last frame; empty writes none.
    std::string screenshot;
    // Frames to run once the window is shown (at 1/60 s each).
    int frames = 60;
    // Size of the offscreen frame in pixels.
    int width = 540;
    int height = 960;
};

// Boots an offscreen app with an empty scene (a camera only) and the UI
// root, sets the language from the locale, loads the asset bundles from the
// data folder of the current settings, shows the window, runs the frames and
// writes the screenshot. Returns 0 on success; otherwise writes the reason
// to `errors` and returns 1 (no app, no such window, bundles missing, the
// screenshot not written). Leaves the engine reset.
int RunWindowPreview(const WindowPreviewOptions& options, std::ostream& errors);
// The same, writing the reason of a failure to standard error.
int RunWindowPreview(const WindowPreviewOptions& options);
