/*
 * Links three on-screen switches to the sound and platform settings in both directions: listeners
 * pass a toggle's change on to the controllers, and the closing lines copy the current settings
 * into the toggles. Each call adds the listeners again, so call Wire once for a set of toggles.
 */
#include "game/screens/SettingToggles.h"

#include "engine/ui/Toggle.h"
#include "game/audio/SoundController.h"
#include "game/host/PlatformController.h"

namespace SettingToggles {

void Wire(ph::Toggle* toggleMusic, ph::Toggle* toggleSound, ph::Toggle* toggleVibration) {
    if (toggleMusic)
        toggleMusic->onValueChanged.AddListener(
            [](bool on) { SoundController::Instance()->SetIsMusicOn(on); });
    if (toggleSound)
        toggleSound->onValueChanged.AddListener(
            [](bool on) { SoundController::Instance()->SetIsSoundOn(on); });
    if (toggleVibration)
        toggleVibration->onValueChanged.AddListener(
            [](bool on) { PlatformController::SetIsVibrator(on); });
    if (toggleMusic) toggleMusic->SetIsOn(SoundController::Instance()->IsMusicOn());
    if (toggleSound) toggleSound->SetIsOn(SoundController::Instance()->IsSoundOn());
    if (toggleVibration) toggleVibration->SetIsOn(PlatformController::IsVibrator());
}

}  // namespace SettingToggles
