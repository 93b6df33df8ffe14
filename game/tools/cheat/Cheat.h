// Cheat: the developer overlay. A small draggable window "DEBUGGER" with a
// frames-per-second button and seven pages (log console, persisted-value
// editor, memory, system, screen, quality, environment), labelled in
// Chinese and drawn through the platform's immediate-mode interface at a
// scale of 2.5. It is a single instance placed in the scene by the boot of a
// developer build; it hides its own node at start, so only its log
// collector keeps running until F12 or a three-finger tap opens it.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "game/tools/cheat/DisplayWindowType.h"
#include "game/util/SingletonComponent.h"

#ifndef PAIRHEAP_DEVTOOLS
#define PAIRHEAP_DEVTOOLS 1
#endif

class Cheat : public SingletonComponent<Cheat> {
public:
    static constexpr const char* ClassName = "Cheat";
    // Whether this build puts the overlay into the scene (off in a release build).
    static constexpr bool InDeveloperBuild = PAIRHEAP_DEVTOOLS != 0;

    // Master switch: log collection, frame counting and drawing happen only
    // when set.
    bool Enable = true;
    // The page shown.
    DisplayWindowType windowType = DisplayWindowType::FPS;
    // The window's position and size in overlay units (one unit is `scale`
    // pixels), top-left origin.
    ph::Rect windowRect{0, 0, 100, 60};
    // The whole screen and the small window, set once when first drawn.
    ph::Rect fullRect;
    ph::Rect partRect;
    float scale = 2.5f;
    bool inited = false;

    // The rate the button shows (frames per second, whole).
    int Fps() const { return fps_; }
    // The rate button's colour: above target * 3 / 4 white, above
    // target * 2 / 4 yellow, above target / 4 red, else black (integers).
    static ph::Color FpsColor(int fps, int targetFrameRate);
    // The rate button's text, "FPS:" and the rate.
    std::string FpsLabel() const;

    // Shows the overlay's node when hidden and hides it when shown (the
    // opening key and tap).
    void Toggle();

    // --- the button bar's actions -------------------------------------------
    // The rate button: from the FPS page to the editor over the whole screen,
    // from any other page back to the small FPS window.
    void PressFpsButton();
    // One of the page buttons.
    void ShowPage(DisplayWindowType page);

    // The labels and names the overlay draws, for the font's glyphs.
    static std::string AllLabels();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The interface pass: the window, its button bar and the current page.
    void OnGUI();
    void DrawButtonBar();
    void DrawPage();
    // Opens or closes the overlay on F12 or a three-finger tap (every frame,
    // hidden or not).
    void WatchOpening();

    int frames_ = 0;
    float seconds_ = 0;
    int fps_ = 0;
    int drawerId_ = 0;
    int watcherId_ = 0;
    // windowRect as last given to the window, so a change made here (a page
    // switch) moves the window and a drag is read back.
    ph::Rect appliedRect_{-1, -1, -1, -1};
};
