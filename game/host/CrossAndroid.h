// CrossAndroid: the only code that talks to the host activity. Calls go to
// the host's activity object by method name with plain arguments; the host
// answers asynchronously by callbacks to the scene object
// "CrossAndroidObject", which this component sits on. The callbacks arrive
// between frames through engine/host and are handed to PlatformController,
// AdController and AnalysisController.
//
// The bridge is made on the first use of any operation and lives for the
// run: it looks up the host class "sdk.SdkActivity" and its static member
// "activity" once. With no activity (no host, or the lookup failed) the
// calls marked "ready" do nothing and their queries give false; the calls
// marked "always" need the host too and then do nothing, give false or "".
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/host/HostReceiver.h"
#include "engine/host/HostTypes.h"

namespace ph {
class HostActivity;
}

namespace CrossPlatform {

class CrossAndroid : public ph::HostReceiver {
public:
    // The host's activity class.
    static constexpr const char* qorvaActivityName = "sdk.SdkActivity";
    // The scene object the host sends its callbacks to.
    static constexpr const char* ObjectName = "CrossAndroidObject";

    // The one bridge object, made with its scene object on first use.
    static inline CrossAndroid* instance = nullptr;
    // The host activity was found.
    static inline bool inited = false;
    // Target of every call; null when there is none.
    static inline ph::HostActivity* activity = nullptr;

    CrossAndroid();

    // The bridge, made (and its host looked up) on first use.
    static CrossAndroid* Instance();

    // --- calls to the host (host method; condition) ------------------------------
    static void SendMobileQorvaIsReady();  // qorvaIsReady; ready
    static void StartVibrator(const ph::HostLongPair& pattern, std::int32_t repeat);  // always
    static std::string GetLanguageAndCountry();                                       // always
    static void LogEvent(const std::string& eventName, const std::string& jsonStr);   // ready
    static void SetUserIdentifier(const std::string& userId);                         // ready
    static void ShowBannerAd();                                                       // ready
    static bool IsInterstitialAdReady();                                              // ready
    static void ShowInterstitialAd();                                                 // ready
    static bool IsRewardedAdReady();                                                  // ready
    static void ShowRewardedAd();                                                     // ready
    static void InitNativeAd(const std::string& nativeAdConfig);                      // always
    static bool IsNativeAdReady();                                                    // ready
    static void ShowNativeAd(const std::string& nativeAdTransform);                   // ready
    static bool IsNativeAdPlaying();                                                  // ready
    static void HideNativeAd();                                                       // ready
    static bool IsLogin();                                                            // always
    static void GameLogin();                                                          // always

    // The sign-in token while it is put together from its two parts.
    std::string idToken;

protected:
    void OnDestroy() override;

private:
    // Looks the host activity up; decides `inited` once.
    void Init();
};

}  // namespace CrossPlatform
