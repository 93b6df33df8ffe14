// AppOptions: the command line of the game executable. Options are a table
// (name, value kind, help) so new ones are one line each.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"

// A screen size in pixels, as in `--size 1080x2400`.
struct ScreenSize {
    int width = 0;
    int height = 0;
};

struct AppOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool offscreen = false;
    bool autoplay = false;
    std::optional<long> frames;  // run this many frames, then quit
    std::optional<int> level;    // start this level at once
    int levels = 1;              // levels to play in a row from --level (each pass starts the next)
    std::optional<std::uint32_t> seed;  // fixes the shared random generator
    bool plain = false;                 // no sign-in; the account behaves as in plain mode
    std::string window;                 // preview this window (with --lang) instead of playing
    std::string lang;                   // language code of the window preview
    std::optional<int> demoDrop;        // drop this many items into the tray and watch
    std::string report;                 // write a run report to this file
    std::string screenshot;             // save the last frame to this file
    std::string settings;               // settings file instead of the default
    std::optional<ScreenSize> size;     // window or offscreen frame size instead of the default

    // Parses argv (without argv[0]). Unknown options, missing or malformed
    // values are failures naming the option.
    static ph::Result<AppOptions> Parse(const std::vector<std::string>& args);
    // The --help text.
    static std::string Usage();
};
