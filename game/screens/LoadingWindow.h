// LoadingWindow: the first screen. It fills a progress bar for a fixed five
// seconds of real time while the asset bundles load and the player is signed
// in on the game server (registered on the first launch, signed in with the
// stored token later); once all three are done it closes and opens the home
// window. Sign-in waits, behind the network loading window, for the server
// time and the host's attribution report. In a run without a game server
// (UserInfo::PlainMode) nobody is signed in and the account plays in plain
// mode. A Normal window named "LoadingWindow", authored in the UI root (it
// shows before the window bundle is loaded). Its parts are bound by node
// name once, at registration.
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

    // Signs in, registers or waits for what sign-in needs; also the error
    // callback of both server calls, so the error window's retry runs it.
    void RegistOrLogin();
    // Registers a new account.
    void Regist();
    // Sign-in or registration succeeded.
    void LoginSuccess();
    // Hides this window and opens "MainWindow".
    void Completed();

protected:
    // The first time the window is active: sign-in, then the progress and
    // bundle routines.
    void Start() override;

private:
    ph::Routine Progress();
    ph::Routine LoadBundles();
    ph::Routine WaitForSignInNeeds();
    bool Ready() const { return loaded && logined && isLoadedAssetBundle; }

    bool completed_ = false;
};
