/*
 * Plays the host's side of the game's calls, driven from two ends. Calls are checked against a
 * table of names and argument shapes, then Dispatch changes state or leaves an answer; adverts and
 * sign-in are only noted there. BetweenFrames later counts the waits down in real time and sends
 * the callbacks. An advert slot goes from Loading through Loaded, ShowAsked and Showing and then
 * loads again, with the game's clock and sounds held from BeginShow to EndShow. Apart from
 * sign-in, nothing advances before qorvaIsReady.
 */
#include "hosts/desktop/DesktopHost.h"

#include <algorithm>
#include <memory>
#include <random>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/host/Host.h"
#include "hosts/desktop/DesktopLocale.h"

namespace {

// The host's methods with their arguments, one letter each (T text, I 32-bit
// integer, J 64-bit integer, P pair of 64-bit integers), and their results:
// a call must match name, arguments and result, as it must on the phone.
struct MethodInfo {
    std::string_view name;
    std::string_view args;
    ph::HostResultKind result;
};

using K = ph::HostResultKind;
constexpr MethodInfo Methods[] = {
    {"qorvaIsReady", "", K::None},
    {"startVibrator", "PI", K::None},
    {"getLanguageAndCountry", "", K::Text},
    {"logEvent", "TT", K::None},
    {"setUserIdentifier", "T", K::None},
    {"showBannerAd", "", K::None},
    {"isInterstitialAdReady", "", K::Bool},
    {"showInterstitialAd", "", K::None},
    {"isRewardedAdReady", "", K::Bool},
    {"showRewardedAd", "", K::None},
    {"initNativeAd", "T", K::None},
    {"isNativeAdReady", "", K::Bool},
    {"showNativeAd", "T", K::None},
    {"isNativeAdPlaying", "", K::Bool},
    {"hideNativeAd", "", K::None},
    {"isLogin", "", K::Bool},
    {"gameLogin", "", K::None},
};

char Letter(const ph::HostValue& v) {
    // Indexed by the variant's position, so the letters must follow the order of HostValue's
    // alternatives. A new alternative needs its letter here, or the index runs past the array.
    constexpr char letters[] = {'T', 'I', 'J', 'P'};
    return letters[v.index()];
}

std::string Shape(std::span<const ph::HostValue> args) {
    std::string shape;
    for (const ph::HostValue& a : args) shape += Letter(a);
    return shape;
}

const char* KindName(K kind) {
    switch (kind) {
        case K::None:
            return "nothing";
        case K::Bool:
            return "a bool";
        case K::Text:
            return "a text";
    }
    return "?";
}

// Compares name, shape and result together: startVibrator with a pair and an integer has the shape
// "PI" and passes, while getLanguageAndCountry asked through CallBool fails although its name and
// arguments fit. It has to run before Dispatch, which reads arguments by position and type without
// testing them.
ph::Result<void> Check(std::string_view method, std::span<const ph::HostValue> args, K result) {
    const std::string shape = Shape(args);
    for (const MethodInfo& m : Methods)
        if (m.name == method && m.args == shape && m.result == result) return {};
    return ph::Fail("desktop host: no method '" + std::string(method) + "' taking (" + shape +
                    ") and giving " + KindName(result));
}

std::string NewToken() {
    std::random_device device;
    static constexpr char digits[] = "0123456789abcdef";
    std::string token = "desktop.";
    for (int i = 0; i < 48; ++i) token += digits[device() % 16];
    return token;
}

void CollectPlayingSources(ph::Node* node, std::vector<ph::AudioSource*>& out) {
    std::vector<ph::AudioSource*> here;
    // The components go into a local list first, so that only the playing ones reach `out`.
    node->GetComponents(here);
    for (ph::AudioSource* s : here)
        if (s->IsPlaying()) out.push_back(s);
    for (std::size_t i = 0; i < node->ChildCount(); ++i) CollectPlayingSources(node->Child(i), out);
}

// One vector goes through the whole recursion, so this counts on GetComponents adding to it rather
// than replacing what it holds.
void CollectSources(ph::Node* node, std::vector<ph::AudioSource*>& out) {
    node->GetComponents(out);
    for (std::size_t i = 0; i < node->ChildCount(); ++i) CollectSources(node->Child(i), out);
}

}  // namespace

DesktopHost::DesktopHost(ph::DesktopHostSettings settings, std::filesystem::path analyticsFile)
    : settings_(std::move(settings)), analytics_(std::move(analyticsFile)) {}

DesktopHost::~DesktopHost() {
    // Another host may have been installed since; only this one's own registration is taken back.
    if (ph::Host::DefaultPlatform() == this) ph::Host::SetDefaultPlatform(nullptr);
}

DesktopHost& DesktopHost::InstallDefault() {
    // The settings are read on the first call only; later calls install the same host again. If
    // reading them throws, the static stays uninitialised and the next call tries afresh.
    static DesktopHost& host = []() -> DesktopHost& {
        const ph::Settings& s = ph::Settings::Current();
        // Never destroyed: the engine may reset it while statics go.
        auto* made =
            new DesktopHost(s.desktopHost, std::filesystem::path(s.userDir) / "analytics.jsonl");
        return *made;
    }();
    ph::Host::SetDefaultPlatform(&host);
    return host;
}

ph::Result<ph::HostActivity*> DesktopHost::GetStaticObject(std::string_view className,
                                                           std::string_view member) {
    if (className != ActivityClass)
        return ph::Fail("desktop host: no class '" + std::string(className) + "'");
    if (member != ActivityMember)
        return ph::Fail("desktop host: class '" + std::string(className) +
                        "' has no static member '" + std::string(member) + "'");
    // The caller gets a pointer to this host itself and does not own it.
    return static_cast<ph::HostActivity*>(this);
}

// --- calls -------------------------------------------------------------------

ph::Result<void> DesktopHost::Call(std::string_view method, std::span<const ph::HostValue> args) {
    if (auto r = Check(method, args, K::None); !r) return r;
    Dispatch(method, args);
    return {};
}

ph::Result<bool> DesktopHost::CallBool(std::string_view method,
                                       std::span<const ph::HostValue> args) {
    if (auto r = Check(method, args, K::Bool); !r) return ph::Failure{r.Error()};
    Dispatch(method, args);
    return boolAnswer_;
}

ph::Result<std::string> DesktopHost::CallText(std::string_view method,
                                              std::span<const ph::HostValue> args) {
    if (auto r = Check(method, args, K::Text); !r) return ph::Failure{r.Error()};
    Dispatch(method, args);
    return textAnswer_;
}

// Runs a call that Check has let through. Both answers are cleared first, so a branch that sets
// none leaves false or an empty text, never the answer of an earlier call.
void DesktopHost::Dispatch(std::string_view method, std::span<const ph::HostValue> args) {
    boolAnswer_ = false;
    textAnswer_.clear();
    auto text = [&](std::size_t i) -> const std::string& { return std::get<std::string>(args[i]); };

    if (method == "qorvaIsReady") {
        // A repeated call changes nothing, so loads and the attribution wait are not started over.
        // Only Reset makes the next call count again.
        if (ready_) return;
        ready_ = true;
        attributionSeconds_ = settings_.attributionSeconds;
        StartLoad(interstitial_);
        StartLoad(rewarded_);
    } else if (method == "startVibrator") {
        const auto& pattern = std::get<ph::HostLongPair>(args[0]);
        const std::int32_t repeat = std::get<std::int32_t>(args[1]);
        ph::Log::Info(
            "desktop host: vibrate " + std::to_string(pattern[1]) + " ms after " +
            std::to_string(pattern[0]) + " ms" +
            (repeat < 0 ? std::string(", once") : ", repeating from " + std::to_string(repeat)));
    } else if (method == "getLanguageAndCountry") {
        textAnswer_ = DesktopLocale::Resolve(settings_.locale);
    } else if (method == "logEvent") {
        analytics_.Append(text(0), text(1));
    } else if (method == "setUserIdentifier") {
        userId_ = text(0);
        ph::Log::Info("desktop host: user identifier " + userId_);
    } else if (method == "showBannerAd") {
        banner_.loading = true;
        // With adverts unavailable the wait is 0, so the game still gets its answer, "false", at
        // the next BetweenFrames once the host is ready.
        banner_.seconds = AdsLoad() ? LoadSeconds() : 0;
    } else if (method == "isInterstitialAdReady") {
        // Only Loaded counts as ready: the answer is false again as soon as a show has been asked
        // for, and stays so until the next load is done.
        boolAnswer_ = interstitial_.state == AdState::Loaded;
    } else if (method == "showInterstitialAd") {
        // The show is only noted; StepSlot begins it between frames, so the overlay and the
        // stopped clock never appear in the middle of the game's own call.
        if (interstitial_.state == AdState::Loaded && !showing_)
            interstitial_.state = AdState::ShowAsked;
        else
            ph::Log::Info("desktop host: no interstitial to show");
    } else if (method == "isRewardedAdReady") {
        boolAnswer_ = rewarded_.state == AdState::Loaded;
    } else if (method == "showRewardedAd") {
        if (rewarded_.state == AdState::Loaded && !showing_)
            rewarded_.state = AdState::ShowAsked;
        else
            ph::Log::Info("desktop host: no rewarded video to show");
    } else if (method == "initNativeAd") {
        // Asking again during a load starts the wait over; once an advert is loaded the call does
        // nothing. When adverts are unavailable no load starts and no callback follows.
        if (AdsLoad() && !native_.loaded) {
            native_.loading = true;
            native_.seconds = LoadSeconds();
        }
    } else if (method == "isNativeAdReady") {
        boolAnswer_ = native_.loaded;
    } else if (method == "showNativeAd") {
        if (native_.loaded) {
            nativePlaying_ = true;
            ph::Log::Info("desktop host: native advert at " + text(0));
        }
    } else if (method == "isNativeAdPlaying") {
        boolAnswer_ = nativePlaying_;
    } else if (method == "hideNativeAd") {
        // Hiding uses the advert up. The next one starts loading by itself if adverts load at all,
        // without another initNativeAd.
        if (nativePlaying_) {
            nativePlaying_ = false;
            native_.loaded = false;
            native_.loading = AdsLoad();
            native_.seconds = LoadSeconds();
        }
    } else if (method == "isLogin") {
        boolAnswer_ = signedIn_;
    } else if (method == "gameLogin") {
        loginAsked_ = true;
    }
}

// --- between frames ------------------------------------------------------------

void DesktopHost::BetweenFrames() {
    const double dt = ph::Time::UnscaledDeltaTime();

    // Comes before the ready test, so the game can sign in without having called qorvaIsReady. The
    // token has 8 characters of prefix and 48 digits, 56 in all, so each message carries 28 and
    // the prefix is in the first.
    if (loginAsked_) {
        loginAsked_ = false;
        signedIn_ = true;
        const std::string token = NewToken();
        const std::size_t half = token.size() / 2;
        Send("LoginSuccess1", token.substr(0, half));
        Send("LoginSuccess2", token.substr(half));
    }
    if (!ready_) return;

    // A value below 0 means no report is due, so a set wait of 0 still reports, at the next step.
    // Setting -1 after sending keeps it to one report for each ready call.
    if (attributionSeconds_ >= 0) {
        attributionSeconds_ -= dt;
        if (attributionSeconds_ <= 0) {
            attributionSeconds_ = -1;
            Send("OnAppsFlyerReturnStatus", std::to_string(settings_.userType));
        }
    }
    if (banner_.loading) {
        banner_.seconds -= dt;
        if (banner_.seconds <= 0) {
            banner_.loading = false;
            banner_.loaded = AdsLoad();
            Send("OnBannerAdLoadState", banner_.loaded ? "true" : "false");
        }
    }
    if (native_.loading) {
        native_.seconds -= dt;
        if (native_.seconds <= 0) {
            native_.loading = false;
            // No need to ask AdsLoad here: `loading` is only ever set when adverts load.
            native_.loaded = true;
            Send("OnNativeAdLoaded");
        }
    }
    StepSlot(interstitial_, dt);
    StepSlot(rewarded_, dt);
}

// Moves one advert slot on by `dt` seconds of real time. A slot takes at most one step of its
// state per call, so an advert begun here has its full time left until the next call.
void DesktopHost::StepSlot(AdSlot& slot, double dt) {
    switch (slot.state) {
        case AdState::Idle:
        case AdState::Loaded:
            return;
        case AdState::Loading:
            slot.seconds -= dt;
            if (slot.seconds <= 0) {
                slot.state = AdState::Loaded;
                Send(std::string("On") + slot.kind + "AdLoadState", "true");
            }
            return;
        case AdState::ShowAsked:
            BeginShow(slot);
            return;
        case AdState::Showing: {
            // Done at each step, because the game may have set its time scale since the last one.
            HoldClock();
            slot.seconds -= dt;
            overlay_.SetSecondsLeft(slot.seconds);
            // With adSeconds at 10, a skipped rewarded video ends at the first step with 5 seconds
            // or less left. Interstitials run their full time under this setting.
            const bool skipping = slot.rewarded && settings_.ads == "skipped" &&
                                  slot.seconds <= settings_.adSeconds / 2;
            // Tested before the end of the countdown: a close press noted in the step where the
            // time runs out still counts as not watched, and brings no reward.
            if (slot.closeAsked || skipping)
                EndShow(slot, false);
            else if (slot.seconds <= 0)
                EndShow(slot, true);
            return;
        }
    }
}

void DesktopHost::BeginShow(AdSlot& slot) {
    const std::string prefix = std::string("On") + slot.kind + "Ad";
    // The overlay, the clock and the sounds are not touched on this path, so there is nothing to
    // undo. The slot goes straight to its next load.
    if (settings_.ads == "failToShow") {
        ph::Log::Info(std::string("desktop host: the ") + slot.kind + " advert failed to show");
        Send(prefix + "Hidden", slot.rewarded ? "false" : "");
        StartLoad(slot);
        return;
    }
    slot.state = AdState::Showing;
    slot.seconds = settings_.adSeconds;
    // Clears a close press left from the showing before, which would otherwise end this one at its
    // first step.
    slot.closeAsked = false;
    showing_ = &slot;
    overlay_.Show(slot.rewarded ? "Rewarded video" : "Advertisement", [this] { CloseAd(); });
    overlay_.SetSecondsLeft(slot.seconds);
    Cover();
    Send(prefix + "Display");
}

// Takes the cover off, then reports. For a rewarded slot `watchedToEnd` decides whether the reward
// is sent and what Hidden carries; an interstitial sends the same Hidden either way.
void DesktopHost::EndShow(AdSlot& slot, bool watchedToEnd) {
    const std::string prefix = std::string("On") + slot.kind + "Ad";
    overlay_.Hide();
    showing_ = nullptr;
    Uncover();
    if (slot.rewarded) {
        if (watchedToEnd) {
            Send(prefix + "Complete");
            Send("OnUserRewarded");
        }
        Send(prefix + "Hidden", watchedToEnd ? "true" : "false");
    } else {
        Send(prefix + "Hidden");
    }
    // Comes after Hidden, so the load state of the next advert cannot be sent ahead of the end of
    // this one.
    StartLoad(slot);
    // Told last, when AdShowing already gives false and the game's clock and sounds are back.
    if (pauseListener_) pauseListener_(false);
}

// Only sets a flag that the next StepSlot reads. The overlay is therefore not taken down from
// inside its own button's click. With no advert showing it does nothing.
void DesktopHost::CloseAd() {
    if (showing_) showing_->closeAsked = true;
}

void DesktopHost::StartLoad(AdSlot& slot) {
    // An Idle slot is passed over by StepSlot, so with adverts unavailable it never becomes ready
    // and sends no load state.
    if (!AdsLoad()) {
        slot.state = AdState::Idle;
        return;
    }
    slot.state = AdState::Loading;
    slot.seconds = LoadSeconds();
}

double DesktopHost::LoadSeconds() const {
    return settings_.ads == "late" ? settings_.adLateSeconds : settings_.adLoadSeconds;
}

// --- covering the game -----------------------------------------------------------

void DesktopHost::Cover() {
    // The scale must be read before it is set to 0, or Uncover would give the game back a stopped
    // clock.
    heldTimeScale_ = ph::Time::TimeScale();
    ph::Time::SetTimeScale(0);
    pausedSources_.clear();
    ph::Scene& scene = ph::Engine::GetScene();
    // Only sources playing now are kept, so one that was already silent does not start when the
    // advert closes.
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        CollectPlayingSources(scene.Root(i), pausedSources_);
    for (ph::AudioSource* s : pausedSources_) s->Pause();
    if (pauseListener_) pauseListener_(true);
}

void DesktopHost::HoldClock() {
    // The game set its own time scale meanwhile: that is what comes back.
    if (ph::Time::TimeScale() != 0) {
        // If the game goes to 0.5 while covered, 0.5 is held, the clock stops again and Uncover
        // restores 0.5.
        heldTimeScale_ = ph::Time::TimeScale();
        ph::Time::SetTimeScale(0);
    }
}

void DesktopHost::Uncover() {
    ph::Time::SetTimeScale(heldTimeScale_);
    // Only sources still in the scene are touched: one destroyed meanwhile
    // is not looked at.
    std::vector<ph::AudioSource*> live;
    ph::Scene& scene = ph::Engine::GetScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) CollectSources(scene.Root(i), live);
    for (ph::AudioSource* s : live)
        if (std::find(pausedSources_.begin(), pausedSources_.end(), s) != pausedSources_.end())
            s->UnPause();
    pausedSources_.clear();
}

void DesktopHost::Send(std::string method, std::string arg) {
    ph::Host::SendMessage(GameObject, std::move(method), std::move(arg));
}

// Drops the advert, its timers and the sign-in without sending callbacks. The settings, a locale
// set later, the analytics file and the pause listener stay. The paused sources are forgotten
// without being touched, since they may have gone with the scene.
void DesktopHost::Reset() {
    overlay_.Forget();
    ready_ = false;
    attributionSeconds_ = -1;
    interstitial_ = AdSlot{"Interstitial", false};
    rewarded_ = AdSlot{"Rewarded", true};
    showing_ = nullptr;
    banner_ = {};
    native_ = {};
    nativePlaying_ = false;
    loginAsked_ = false;
    signedIn_ = false;
    userId_.clear();
    heldTimeScale_ = 1;
    pausedSources_.clear();
}
