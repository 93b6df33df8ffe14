/*
 * Carries an advert from request to close. A show request stores the action and placement and then
 * asks the host; the display, reward and hidden callbacks that follow read that stored state. Each
 * advert kind has a single slot, so a new request replaces the previous action and placement.
 * Everything sent to the host goes through CrossAndroid, whose handlers also bring the callbacks
 * back here.
 */
#include "game/host/AdController.h"

#include <nlohmann/json.hpp>

#include "game/host/AnalysisController.h"
#include "game/host/CrossAndroid.h"
#include "game/host/HostStateReset.h"

using CrossPlatform::CrossAndroid;

namespace {

std::string PlacementJson(const std::string& placement) {
    nlohmann::ordered_json json;
    json["placement"] = placement;
    return json.dump();
}

}  // namespace

void AdController::SetUserIdentifier(const std::string& userId) {
    CrossAndroid::SetUserIdentifier(userId);
}

void AdController::ShowBannerAd() {
    CrossAndroid::ShowBannerAd();
}

bool AdController::IsInterstitialAdReady() {
    return CrossAndroid::IsInterstitialAdReady();
}

void AdController::ShowInterstitialAd() {
    ShowInterstitialAd(nullptr, std::string());
}

void AdController::ShowInterstitialAd(const std::string& reason) {
    ShowInterstitialAd(nullptr, reason);
}

void AdController::ShowInterstitialAd(std::function<void()> callback, const std::string& reason) {
    HostStateReset::Ensure();
    // Leaves before touching the slot, so a refused request keeps the previous action and
    // placement.
    if (!CrossAndroid::IsInterstitialAdReady()) return;
    isInterstitialAdPlaying = true;
    // Replaces the old action even when `callback` is empty; otherwise an interstitial shown
    // without an action would run the previous one's on closing.
    WatchInterstitialCompletedAction = std::move(callback);
    watchInterstitialReason = reason;
    CrossAndroid::ShowInterstitialAd();
}

bool AdController::IsRewardedAdReady() {
    return CrossAndroid::IsRewardedAdReady();
}

void AdController::ShowRewardedAd(std::function<void()> watchCompletedAction,
                                  const std::string& reason) {
    HostStateReset::Ensure();
    if (!CrossAndroid::IsRewardedAdReady()) return;
    isRewardAdPlaying = true;
    WatchVideoCompletedAction = std::move(watchCompletedAction);
    watchVideoReason = reason;
    CrossAndroid::ShowRewardedAd();
}

void AdController::OnBannerAdLoadState(bool loadState) {
    // A failed load does not use up the one-time event: false, true, true raises it once, at the
    // second report.
    if (!loadState || isBannerLoaded) return;
    isBannerLoaded = true;
    OnBannerFirstLoaded.Invoke();
}

void AdController::OnInterstitialAdLoadState(bool loadState) {
    (void)loadState;
}

void AdController::OnRewardedAdLoadState(bool loadState) {
    if (loadState) OnRewardAdStateChanged.Invoke();
}

void AdController::OnInterstitialAdDisplay() {
    // Without a placement the event goes out with empty text, not with a JSON object holding an
    // empty placement.
    if (watchInterstitialReason.empty())
        AnalysisController::TraceEvent("ad_inter", std::string());
    else
        AnalysisController::TraceEvent("ad_inter", PlacementJson(watchInterstitialReason));
    // AdHelper::OnApplicationResume reads and clears this mark to skip one offer.
    caseAdPauseApp = true;
}

void AdController::OnInterstitialAdHidden() {
    // Cleared before the action runs: an action that shows the next interstitial sets it again,
    // and clearing it afterwards would lose that.
    isInterstitialAdPlaying = false;
    // A copy: the action may ask for the next interstitial, which replaces it.
    if (const auto action = WatchInterstitialCompletedAction) action();
}

void AdController::OnRewardedAdDisplay() {
    AnalysisController::TraceEvent("ad_video", PlacementJson(watchVideoReason));
    caseAdPauseApp = true;
}

void AdController::OnRewardedAdComplete() {}

void AdController::OnRewardedAdHidden(bool isCompleted) {
    (void)isCompleted;
    // Cleared first, so listeners asking IsRewardedAdPlaying already get false.
    isRewardAdPlaying = false;
    OnRewardAdStateChanged.Invoke();
}

void AdController::OnUserRewarded() {
    // The reward hangs on this callback alone, not on the hidden one. The action is copied because
    // it may request another video, which would replace the function while it runs.
    if (const auto action = WatchVideoCompletedAction) action();
}

bool AdController::IsNativeAdReady() {
    return CrossAndroid::IsNativeAdReady();
}

bool AdController::IsNativeAdPlaying() {
    return CrossAndroid::IsNativeAdPlaying();
}

void AdController::HideNativeAd() {
    CrossAndroid::HideNativeAd();
}

void AdController::ShowNativeAd(const std::string& nativeAdTransform) {
    CrossAndroid::ShowNativeAd(nativeAdTransform);
}

void AdController::InitNativeAd(const std::string& nativeAdConfig) {
    CrossAndroid::InitNativeAd(nativeAdConfig);
}

void AdController::OnNativeAdLoaded() {
    OnNativeAdLoadedEvent.Invoke();
}

// Listener ids go on counting after a reset, so an id handed out earlier cannot remove a listener
// added later.
void AdController::ResetState() {
    caseAdPauseApp = false;
    OnBannerFirstLoaded.RemoveAllListeners();
    OnRewardAdStateChanged.RemoveAllListeners();
    OnNativeAdLoadedEvent.RemoveAllListeners();
    WatchVideoCompletedAction = nullptr;
    WatchInterstitialCompletedAction = nullptr;
    watchInterstitialReason.clear();
    watchVideoReason.clear();
    // With the flag down, the next successful banner load raises the first-load event again.
    isBannerLoaded = false;
    isInterstitialAdPlaying = false;
    isRewardAdPlaying = false;
}
