/*
 * Runs the settings popup: Init finds the parts and wires the close button, and Start hands the
 * three toggles to SettingToggles, so it relies on Init having bound them.
 */
#include "game/screens/SettingWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/host/AdHelper.h"
#include "game/screens/SettingToggles.h"
#include "game/util/widgets/ButtonExtension.h"

void SettingWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnClose = FindPart<ph::Button>("btnClose");
    toggleMusic = FindPart<ph::Toggle>("toggleMusic");
    toggleSound = FindPart<ph::Toggle>("toggleSound");
    toggleVibration = FindPart<ph::Toggle>("toggleVibration");
    if (btnClose) ButtonExtension::AddListener(btnClose, [this] { OnClickClose(); });
}

void SettingWindow::Start() {
    SettingToggles::Wire(toggleMusic, toggleSound, toggleVibration);
}

void SettingWindow::OnClickClose() {
    // The advert helper is told first, before this window begins to hide.
    AdHelper::OnCloseSettingWindow();
    Hide();
}
