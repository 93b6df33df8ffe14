/*
 * Keeps the game's side of vibration, locale and sign-in, and passes the host work on to
 * CrossAndroid. Language and Country share one cached locale text, while GetLanguageAndCountry
 * asks the host each time. GameLogin stores the two outcome actions that LoginSuccess and
 * LoginFail later run. ResetState clears the cache, the pattern and both actions, but leaves the
 * vibration switch as it is.
 */
#include "game/host/PlatformController.h"

#include "engine/core/Log.h"
#include "game/data/IntData.h"
#include "game/host/CrossAndroid.h"
#include "game/host/HostStateReset.h"

namespace {

IntData& VibratorSwitch() {
    static IntData data("IsVibrator", 1);
    return data;
}

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

const std::string& KeptLocale() {
    HostStateReset::Ensure();
    // Empty doubles as "not read yet", so while the host answers "" each read asks again; the
    // first non-empty text then stays until ResetState.
    if (PlatformController::LanguageAndCountry.empty())
        PlatformController::LanguageAndCountry = PlatformController::GetLanguageAndCountry();
    return PlatformController::LanguageAndCountry;
}

}  // namespace

void PlatformController::Init() {
    CrossPlatform::CrossAndroid::SendMobileQorvaIsReady();
}

bool PlatformController::IsVibrator() {
    return VibratorSwitch().Value() == 1;
}

void PlatformController::SetIsVibrator(bool on) {
    VibratorSwitch().SetValue(on ? 1 : 0);
}

void PlatformController::Vibrator(std::int64_t delayMillisecond, std::int64_t vibratorMillisecond,
                                  std::int32_t repeat) {
    if (!IsVibrator()) return;
    pattern = {delayMillisecond, vibratorMillisecond};
    CrossPlatform::CrossAndroid::StartVibrator(pattern, repeat);
}

std::string PlatformController::GetLanguageAndCountry() {
    return CrossPlatform::CrossAndroid::GetLanguageAndCountry();
}

std::string PlatformController::Language() {
    const std::string& locale = KeptLocale();
    // Without a "_" find gives npos and substr takes the whole text, so "en" gives "EN".
    return Upper(locale.substr(0, locale.find('_')));
}

std::string PlatformController::Country() {
    const std::string& locale = KeptLocale();
    const std::size_t first = locale.find('_');
    if (first == std::string::npos) return {};
    // For "zh_CN_#Hans" first is 2 and second is 5, so 5 - 2 - 1 = 2 characters are taken from
    // index 3: "CN".
    const std::size_t second = locale.find('_', first + 1);
    return Upper(locale.substr(
        first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
}

bool PlatformController::IsLogin() {
    return CrossPlatform::CrossAndroid::IsLogin();
}

void PlatformController::GameLogin(std::function<void()> successAction,
                                   std::function<void()> failAction) {
    HostStateReset::Ensure();
    // Both actions are stored before the host is asked, so its answer finds the new pair. A second
    // call replaces the pair of the first.
    SuccessAction = std::move(successAction);
    FailAction = std::move(failAction);
    CrossPlatform::CrossAndroid::GameLogin();
}

void PlatformController::LoginSuccess(const std::string& idToken) {
    (void)idToken;  // the token is not written anywhere: it is a credential
    ph::Log::Info("GoogleLoginManager: LoginSuccess");
    if (SuccessAction) SuccessAction();
}

void PlatformController::LoginFail() {
    if (FailAction) FailAction();
}

void PlatformController::ResetState() {
    LanguageAndCountry.clear();
    pattern = {0, 0};
    SuccessAction = nullptr;
    FailAction = nullptr;
}
