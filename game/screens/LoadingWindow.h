// LoadingWindow: the first screen. It fills a progress bar for a fixed five
// seconds of real time while the asset bundles load, then closes and opens
// the home window. A Normal window named "LoadingWindow", authored in the UI
// root (it shows before the window bundle is loaded). Its parts are bound by
// node name once, at registration.
//
// Sign-in on the game server joins the bar and the bundles later; until it
// exists the window counts the player as signed in from the start.
#pragma once

#include "engine/routine/Routine.h"
#include "game/ui/UIBaseWindow.h"

namespace ph {
class Slider;
class Text;
}  // namespace ph

class LoadingWindow : public UIBaseWindow {
public:
    static constexpr const char* Name = "LoadingWindow";
    const char* WindowClassName() const override { return Name; }
    void Init(AnimatorUpdateMode animatorUpdate) override;

    // --- authored parts ---
    ph::Slider* slider = nullptr;
    ph::Text* progress = nullptr;

    // Seconds the bar takes, and how far it has run.
    float loadingTime = 5;
    float curTime = 0;
    // The bar is full; signed in; the asset bundles are loaded. Each only
    // goes from false to true; whichever is set last calls Completed.
    bool loaded = false;
    bool logined = false;
    bool isLoadedAssetBundle = false;

    // Hides this window and opens "MainWindow".
    void Completed();

protected:
    // The first time the window is active: the progress and bundle routines.
    void Start() override;

private:
    ph::Routine Progress();
    ph::Routine LoadBundles();
    bool Ready() const { return loaded && logined && isLoadedAssetBundle; }

    bool completed_ = false;
};
