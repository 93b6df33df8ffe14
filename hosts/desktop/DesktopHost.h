// DesktopHost: the host activity of the desktop game. It answers the game's
// host calls the way the phone's host activity does, through engine/host:
//
//   adverts      interstitials and rewarded videos load after a while, report
//                their load states, and show as a full-screen overlay with a
//                countdown and a close button (DesktopAdOverlay); the game
//                hears display, reward and hidden in the order a mobile
//                network sends them. The settings' "ads" picks the path:
//                ready, unavailable, late, failToShow or skipped.
//   analytics    events appended as JSON lines (DesktopAnalytics)
//   attribution  OnAppsFlyerReturnStatus with the set user type, a set time
//                after the game said it is ready
//   locale       the set locale, else LANG (DesktopLocale)
//   vibration    a log line
//   sign-in      a token in two parts (LoginSuccess1, LoginSuccess2)
//   banner, native adverts   load states only; nothing is drawn
//
// While an advert covers the game, the game is in the background as on a
// phone: its clock stands still (time scale 0; a change the game makes
// meanwhile is what comes back afterwards), its playing sounds are paused,
// and the pause listener hears true, then false when the advert closes.
// Callbacks go to the scene object "CrossAndroidObject" and are delivered
// between frames. Host time is real (unscaled) time. Main thread only.
//
// Callback orders, from the call to show:
//   ready/late   Display, ... countdown ..., Complete, UserRewarded,
//                Hidden "true" (rewarded) or Display, Hidden (interstitial);
//                then the next advert loads: LoadState "true"
//   skipped      Display, ... half the countdown ..., Hidden "false"
//   failToShow   Hidden ("false" for a rewarded video) without Display,
//                then LoadState "true" after the next load
//   the close button before the end: Hidden "false" without reward
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/host/HostActivity.h"
#include "hosts/desktop/DesktopAdOverlay.h"
#include "hosts/desktop/DesktopAnalytics.h"

namespace ph {
class AudioSource;
}

class DesktopHost final : public ph::HostPlatform, public ph::HostActivity {
public:
    static constexpr const char* ActivityClass = "sdk.SdkActivity";
    static constexpr const char* ActivityMember = "activity";
    // Where the host sends its callbacks.
    static constexpr const char* GameObject = "CrossAndroidObject";

    // A host that writes its analytics to `analyticsFile`.
    DesktopHost(ph::DesktopHostSettings settings, std::filesystem::path analyticsFile);
    ~DesktopHost() override;

    // The host of this run, made on first use from Settings::Current()
    // (analytics in "analytics.jsonl" of the user folder; settings that
    // cannot be read raise ph::Error) and installed as the default host.
    // Lives for the run.
    static DesktopHost& InstallDefault();

    // The locale the host reports from now on ("--lang CODE"); "" goes back
    // to LANG.
    void SetLocale(std::string locale) { settings_.locale = std::move(locale); }

    // Told true when an advert covers the game and false when it has gone.
    void SetPauseListener(std::function<void(bool paused)> listener) {
        pauseListener_ = std::move(listener);
    }

    // --- what the player sees -----------------------------------------------
    bool AdShowing() const { return showing_ != nullptr; }
    const DesktopAdOverlay& Overlay() const { return overlay_; }
    // Closes the advert shown, as its close button does.
    void CloseAd();

    const ph::DesktopHostSettings& HostSettings() const { return settings_; }
    const std::filesystem::path& AnalyticsFile() const { return analytics_.File(); }

    // --- HostPlatform -----------------------------------------------------------
    ph::Result<ph::HostActivity*> GetStaticObject(std::string_view className,
                                                  std::string_view member) override;
    void BetweenFrames() override;
    // Back to a fresh start: nothing loaded, not ready, signed out.
    void Reset() override;

    // --- HostActivity -----------------------------------------------------------
    ph::Result<void> Call(std::string_view method, std::span<const ph::HostValue> args) override;
    ph::Result<bool> CallBool(std::string_view method,
                              std::span<const ph::HostValue> args) override;
    ph::Result<std::string> CallText(std::string_view method,
                                     std::span<const ph::HostValue> args) override;

private:
    enum class AdState { Idle, Loading, Loaded, ShowAsked, Showing };
    struct AdSlot {
        const char* kind;  // "Interstitial" or "Rewarded", as in the callback names
        bool rewarded;
        AdState state = AdState::Idle;
        double seconds = 0;  // left of the load or of the showing
        bool closeAsked = false;
    };
    struct Loader {
        bool loading = false;
        bool loaded = false;
        double seconds = 0;
    };

    void Send(std::string method, std::string arg = {});
    double LoadSeconds() const;
    bool AdsLoad() const { return settings_.ads != "unavailable"; }
    void StartLoad(AdSlot& slot);
    void StepSlot(AdSlot& slot, double dt);
    void BeginShow(AdSlot& slot);
    void EndShow(AdSlot& slot, bool watchedToEnd);
    void Cover();
    void Uncover();
    void HoldClock();
    void Dispatch(std::string_view method, std::span<const ph::HostValue> args);

    ph::DesktopHostSettings settings_;
    DesktopAnalytics analytics_;
    DesktopAdOverlay overlay_;
    std::function<void(bool)> pauseListener_;

    bool ready_ = false;
    double attributionSeconds_ = -1;  // left until the report; below 0: none due
    AdSlot interstitial_{"Interstitial", false};
    AdSlot rewarded_{"Rewarded", true};
    AdSlot* showing_ = nullptr;
    Loader banner_;
    Loader native_;
    bool nativePlaying_ = false;
    bool loginAsked_ = false;
    bool signedIn_ = false;
    std::string userId_;

    // What the covering advert holds while it shows.
    float heldTimeScale_ = 1;
    std::vector<ph::AudioSource*> pausedSources_;

    // The answers of the call in progress (Dispatch fills one).
    bool boolAnswer_ = false;
    std::string textAnswer_;
};
