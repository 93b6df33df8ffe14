// PlatformController: the game-facing side of the host's device services:
// the ready signal, the player's vibration switch and vibration, the
// device's language and country codes, the notch height and sign-in. Every
// host call goes through CrossAndroid. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/host/HostTypes.h"

class PlatformController {
public:
    // The host's locale text ("en_US", "zh_CN_#Hans"): empty until Language
    // or Country is first read, then kept.
    static inline std::string LanguageAndCountry;
    // The vibration pattern handed to the host, [delay, length] in ms,
    // reused by every call.
    static inline ph::HostLongPair pattern{0, 0};
    // The sign-in outcome actions of the last GameLogin; either may be empty.
    static inline std::function<void()> SuccessAction;
    static inline std::function<void()> FailAction;

    // Tells the host the game is ready. Called once at boot.
    static void Init();
    static constexpr bool IsIOSPlatform = false;

    // The player's vibration switch, persisted under "IsVibrator" as 1 or 0
    // (1 at first); true only for exactly 1.
    static bool IsVibrator();
    static void SetIsVibrator(bool on);

    // When the switch is on: vibrate for `vibratorMillisecond` after
    // `delayMillisecond`; `repeat` -1 plays once. Otherwise no host call.
    static void Vibrator(std::int64_t delayMillisecond, std::int64_t vibratorMillisecond,
                         std::int32_t repeat);

    // The host's locale text, asked anew.
    static std::string GetLanguageAndCountry();
    // The upper-cased part of LanguageAndCountry before the first "_" ("EN").
    static std::string Language();
    // The upper-cased part between the first and the second "_", or to the
    // end ("US"); "" for a locale text without "_".
    static std::string Country();

    // No display notch is reported: 0.
    static int GetNotchHeight() { return 0; }

    // The host's answer to "isLogin".
    static bool IsLogin();
    // Keeps both actions, then asks the host to sign in.
    static void GameLogin(std::function<void()> successAction, std::function<void()> failAction);
    // The host's sign-in succeeded with `idToken`.
    static void LoginSuccess(const std::string& idToken);
    // The host's sign-in failed.
    static void LoginFail();

    // Back to launch values (Engine::Reset).
    static void ResetState();
};
