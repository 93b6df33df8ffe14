/*
 * Bridges the game and the host activity in both directions. Outgoing calls first make sure the
 * single component exists, which looks up the activity once, and then pass through one of three
 * helpers that log a failure and return a neutral value. Incoming messages reach handlers
 * registered in the constructor, which parse the text argument and pass the result to the advert,
 * analytics or platform controller. The component pointer, the activity and the ready flag are
 * static and are cleared together when the component is destroyed.
 */
#include "game/host/CrossAndroid.h"

#include <charconv>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/host/Host.h"
#include "engine/host/HostActivity.h"
#include "game/host/AdController.h"
#include "game/host/AnalysisController.h"
#include "game/host/HostStateReset.h"
#include "game/host/PlatformController.h"
#include "game/util/Dbg.h"

namespace CrossPlatform {

namespace {

using Args = std::initializer_list<ph::HostValue>;

// The span only views the caller's braced list, whose elements live until the end of the calling
// expression; it must not be stored.
std::span<const ph::HostValue> AsSpan(Args args) {
    return {args.begin(), args.size()};
}

void CallFailed(const char* method, const std::string& why) {
    Dbg::LogError(std::string("CrossPlatform.CrossAndroid:") + method + " failed! " + why);
}

// The three shapes of a call; without an activity they do nothing.
void Call(const char* method, Args args = {}) {
    if (!CrossAndroid::activity) return;
    if (auto r = CrossAndroid::activity->Call(method, AsSpan(args)); !r)
        CallFailed(method, r.Error());
}

// A missing activity and a failed call both give false, so a caller cannot tell them from the
// host's own "no"; a readiness question then simply shows no advert.
bool CallBool(const char* method, Args args = {}) {
    if (!CrossAndroid::activity) return false;
    ph::Result<bool> r = CrossAndroid::activity->CallBool(method, AsSpan(args));
    if (!r) {
        CallFailed(method, r.Error());
        return false;
    }
    return *r;
}

// Empty text stands for a missing activity or a failed call as well as for an empty answer.
std::string CallText(const char* method, Args args = {}) {
    if (!CrossAndroid::activity) return {};
    ph::Result<std::string> r = CrossAndroid::activity->CallText(method, AsSpan(args));
    if (!r) {
        CallFailed(method, r.Error());
        return {};
    }
    return std::move(r).Value();
}

bool Ready() {
    // Must come before the flag is read: on first use this creates the component, and its Init
    // sets the flag.
    CrossAndroid::Instance();
    return CrossAndroid::inited;
}

// "true" in any letter case; everything else is false.
bool ParseBool(std::string_view text) {
    constexpr std::string_view yes = "true";
    // Besides refusing other lengths, this keeps text[i] in range below. "True" passes; "1" and
    // "true " do not.
    if (text.size() != yes.size()) return false;
    for (std::size_t i = 0; i < yes.size(); ++i) {
        char c = text[i];
        // Folds ASCII capitals only, without the locale: 'T' is 84, and 84 - 65 + 97 gives 't',
        // 116.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != yes[i]) return false;
    }
    return true;
}

}  // namespace

// Most handlers capture nothing and forward to static methods; the two LoginSuccess ones capture
// this, because the token is put together in the component.
CrossAndroid::CrossAndroid() {
    RegisterMethod("OnAppsFlyerReturnStatus", [](std::string_view arg) {
        Dbg::Log("OnAppsFlyerReturnStatus:" + std::string(arg));
        std::int32_t userType = 0;
        const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), userType);
        // The whole argument must be one integer: "2" is taken, while "", "+2" and "2 " are logged
        // and dropped, leaving the report unreceived.
        if (ec != std::errc() || end != arg.data() + arg.size()) {
            Dbg::LogError("CrossPlatform.CrossAndroid:OnAppsFlyerReturnStatus: '" +
                          std::string(arg) + "' is not a user type");
            return;
        }
        AnalysisController::OnAppsFlyerReturnStatus(userType);
    });
    RegisterMethod("OnBannerAdLoadState", [](std::string_view arg) {
        Dbg::Log("AdManager: OnBannerAdLoadState");
        AdController::OnBannerAdLoadState(ParseBool(arg));
    });
    RegisterMethod("OnInterstitialAdLoadState", [](std::string_view arg) {
        Dbg::Log("AdManager: OnInterstitialAdLoadState");
        AdController::OnInterstitialAdLoadState(ParseBool(arg));
    });
    RegisterMethod("OnRewardedAdLoadState", [](std::string_view arg) {
        Dbg::Log("AdManager: OnRewardedAdLoadState");
        AdController::OnRewardedAdLoadState(ParseBool(arg));
    });
    RegisterMethod("OnInterstitialAdDisplay", [](std::string_view) {
        Dbg::Log("AdManager: OnInterstitialAdDisplay");
        AdController::OnInterstitialAdDisplay();
    });
    RegisterMethod("OnInterstitialAdHidden", [](std::string_view) {
        Dbg::Log("AdManager: OnInterstitialAdHidden");
        AdController::OnInterstitialAdHidden();
    });
    RegisterMethod("OnRewardedAdDisplay", [](std::string_view) {
        Dbg::Log("AdManager: OnRewardedAdDisplay");
        AdController::OnRewardedAdDisplay();
    });
    RegisterMethod("OnRewardedAdComplete", [](std::string_view) {
        Dbg::Log("AdManager: OnRewardedAdComplete");
        AdController::OnRewardedAdComplete();
    });
    RegisterMethod("OnRewardedAdHidden", [](std::string_view arg) {
        Dbg::Log("AdManager: OnRewardedAdHidden:" + std::string(arg));
        AdController::OnRewardedAdHidden(ParseBool(arg));
    });
    RegisterMethod("OnUserRewarded", [](std::string_view) {
        Dbg::Log("AdManager: OnUserRewarded");
        AdController::OnUserRewarded();
    });
    RegisterMethod("OnNativeAdLoaded", [](std::string_view) { AdController::OnNativeAdLoaded(); });
    // The token comes in two parts, and this one must arrive first. It assigns instead of
    // appending, which discards whatever an earlier sign-in left behind.
    RegisterMethod("LoginSuccess1", [this](std::string_view arg) { idToken = std::string(arg); });
    RegisterMethod("LoginSuccess2", [this](std::string_view arg) {
        // Completes the token and hands it on: "abc" followed by "def" signs in with "abcdef".
        idToken += arg;
        PlatformController::LoginSuccess(idToken);
    });
    RegisterMethod("LoginFail", [](std::string_view) { PlatformController::LoginFail(); });
}

CrossAndroid* CrossAndroid::Instance() {
    HostStateReset::Ensure();
    // Creates the component on first use and again after OnDestroy has cleared the pointer. A
    // failed Init still leaves an instance, so the activity lookup is not repeated on each call.
    if (!instance) {
        ph::Scene& scene = ph::Engine::GetScene();
        ph::Node* node = scene.CreateNode(ObjectName);
        // Keeps the handlers and a half-received token in one object when scenes change.
        scene.KeepAcrossLoads(node);
        instance = node->AddComponent<CrossAndroid>();
        instance->Init();
    }
    return instance;
}

// On failure the activity stays null and the flag false, which turns later calls into no-ops
// instead of errors.
void CrossAndroid::Init() {
    ph::Result<ph::HostActivity*> found = ph::Host::FindActivity(qorvaActivityName, "activity");
    if (!found) {
        Dbg::LogError("CrossPlatform.CrossAndroid:Init error! qorvaActivityName was wrong");
        return;
    }
    activity = *found;
    // A lookup can succeed and still yield null, so the flag follows the pointer, not the result.
    inited = activity != nullptr;
}

void CrossAndroid::OnDestroy() {
    // Only the current component may clear the shared state; another one being destroyed must not
    // cut off the live connection.
    if (instance != this) return;
    instance = nullptr;
    inited = false;
    activity = nullptr;
}

// --- calls ---------------------------------------------------------------------

void CrossAndroid::SendMobileQorvaIsReady() {
    Dbg::Log("SendMobileQorvaIsReady");
    if (Ready()) Call("qorvaIsReady");
}

void CrossAndroid::StartVibrator(const ph::HostLongPair& pattern, std::int32_t repeat) {
    Dbg::Log("StartVibrator");
    // No Ready() test is needed here: Instance() triggers the lookup, and Call checks the activity
    // itself.
    Instance();
    Call("startVibrator", {pattern, repeat});
}

std::string CrossAndroid::GetLanguageAndCountry() {
    Instance();
    return CallText("getLanguageAndCountry");
}

void CrossAndroid::LogEvent(const std::string& eventName, const std::string& jsonStr) {
    // Logged before the readiness test, so the event appears in the debug log even when nothing
    // can be sent.
    Dbg::Log("LogEvent:" + eventName + " jsonStr is " + jsonStr);
    if (Ready()) Call("logEvent", {eventName, jsonStr});
}

void CrossAndroid::SetUserIdentifier(const std::string& userId) {
    Dbg::Log("AdManager: SetUserIdentifier");
    if (Ready()) Call("setUserIdentifier", {userId});
}

void CrossAndroid::ShowBannerAd() {
    Dbg::Log("AdManager: ShowBanner");
    if (Ready()) Call("showBannerAd");
}

bool CrossAndroid::IsInterstitialAdReady() {
    Dbg::Log("AdManager: IsInterstitialAdReady");
    // The host is asked only once the activity is known; until then the answer is false.
    return Ready() && CallBool("isInterstitialAdReady");
}

void CrossAndroid::ShowInterstitialAd() {
    Dbg::Log("AdManager: ShowInterstitialAd");
    if (Ready()) Call("showInterstitialAd");
}

bool CrossAndroid::IsRewardedAdReady() {
    Dbg::Log("AdManager: IsRewardedAdReady");
    return Ready() && CallBool("isRewardedAdReady");
}

void CrossAndroid::ShowRewardedAd() {
    Dbg::Log("AdManager: ShowRewardedAd");
    if (Ready()) Call("showRewardedAd");
}

void CrossAndroid::InitNativeAd(const std::string& nativeAdConfig) {
    Instance();
    Call("initNativeAd", {nativeAdConfig});
}

bool CrossAndroid::IsNativeAdReady() {
    Dbg::Log("AdManager: IsNativeAdReady");
    return Ready() && CallBool("isNativeAdReady");
}

void CrossAndroid::ShowNativeAd(const std::string& nativeAdTransform) {
    if (Ready()) Call("showNativeAd", {nativeAdTransform});
}

bool CrossAndroid::IsNativeAdPlaying() {
    Dbg::LogWarning("AdManager: IsNativeAdPlaying");
    return Ready() && CallBool("isNativeAdPlaying");
}

void CrossAndroid::HideNativeAd() {
    if (Ready()) Call("hideNativeAd");
}

bool CrossAndroid::IsLogin() {
    Instance();
    // False also when the host could not be asked, so it does not prove that the player is signed
    // out.
    return CallBool("isLogin");
}

// Returns no outcome; the result arrives later through the LoginSuccess1 and LoginSuccess2
// handlers, or through LoginFail.
void CrossAndroid::GameLogin() {
    Instance();
    Call("gameLogin");
}

}  // namespace CrossPlatform
