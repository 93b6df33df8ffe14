// AdController: the advertising state between the screens and the host. It
// shows interstitials and rewarded videos (when the host says one is ready),
// remembers what to do when a video pays out or an interstitial closes,
// reports each displayed advert as an analytics event with its placement,
// and turns the host's advert callbacks into game actions. Whether an
// advert is available is always the host's answer. Main thread only; the
// host's callbacks arrive between frames.
#pragma once

#include <functional>
#include <string>

#include "game/host/AdEvent.h"

class AdController {
public:
    // An interstitial or a rewarded video was displayed since the last
    // return to the foreground.
    static inline bool caseAdPauseApp = false;
    // Raised once, at the first successful banner load.
    static inline AdEvent OnBannerFirstLoaded;
    // Raised when a rewarded video has loaded and when one has closed.
    static inline AdEvent OnRewardAdStateChanged;
    // Raised when the host reports a loaded native advert.
    static inline AdEvent OnNativeAdLoadedEvent;
    // What to do when the current rewarded video pays out; may be empty.
    static inline std::function<void()> WatchVideoCompletedAction;
    // What to do when the current interstitial closes; may be empty.
    static inline std::function<void()> WatchInterstitialCompletedAction;
    // Placements of the current interstitial and rewarded video.
    static inline std::string watchInterstitialReason;
    static inline std::string watchVideoReason;
    static inline bool isBannerLoaded = false;
    // Asked for and not yet closed.
    static inline bool isInterstitialAdPlaying = false;
    static inline bool isRewardAdPlaying = false;

    // Hands the game-server account id to the host.
    static void SetUserIdentifier(const std::string& userId);

    static bool IsBannerAdReady() { return isBannerLoaded; }
    static void ShowBannerAd();

    static bool IsInterstitialAdPlaying() { return isInterstitialAdPlaying; }
    static bool IsInterstitialAdReady();
    static void ShowInterstitialAd();
    static void ShowInterstitialAd(const std::string& reason);
    // When the host has one ready: remembers `callback` and `reason` and
    // shows it; otherwise nothing happens and `callback` never runs.
    static void ShowInterstitialAd(std::function<void()> callback, const std::string& reason);

    static bool IsRewardedAdPlaying() { return isRewardAdPlaying; }
    static bool IsRewardedAdReady();
    // When the host has one ready: remembers the action and `reason` and
    // shows it; the action runs when the host reports the reward. Otherwise
    // nothing happens (screens ask IsRewardedAdReady first).
    static void ShowRewardedAd(std::function<void()> watchCompletedAction,
                               const std::string& reason);

    // --- host callbacks -------------------------------------------------------------
    static void OnBannerAdLoadState(bool loadState);
    static void OnInterstitialAdLoadState(bool loadState);
    static void OnRewardedAdLoadState(bool loadState);
    static void OnInterstitialAdDisplay();
    static void OnInterstitialAdHidden();
    static void OnRewardedAdDisplay();
    static void OnRewardedAdComplete();
    static void OnRewardedAdHidden(bool isCompleted);
    static void OnUserRewarded();

    // --- native adverts -----------------------------------------------------------------
    static bool IsNativeAdReady();
    static bool IsNativeAdPlaying();
    static void HideNativeAd();
    // Host "showNativeAd" with the JSON text of the placement (see
    // NativeAdDisplayConfig::ToJson).
    static void ShowNativeAd(const std::string& nativeAdTransform);
    // Host "initNativeAd" with the text unchanged.
    static void InitNativeAd(const std::string& nativeAdConfig);
    static void OnNativeAdLoaded();

    // Back to launch values (Engine::Reset).
    static void ResetState();
};
