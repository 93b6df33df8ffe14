/*
 * Binds the pause popup's parts, wires its buttons and hands its three switches to SettingToggles.
 * Both ways out hide the window, but continuing resumes the game through GameController, while
 * going home also hides the game window and puts the controller into idle.
 */
#include "game/screens/PauseWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameController.h"
#include "game/screens/SettingToggles.h"
#include "game/ui/UIManager.h"
#include "game/util/widgets/ButtonExtension.h"

void PauseWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnClose = FindPart<ph::Button>("btnClose");
    btnContinue = FindPart<ph::Button>("btnContinue");
    btnHome = FindPart<ph::Button>("btnHome");
    toggleMusic = FindPart<ph::Toggle>("toggleMusic");
    toggleSound = FindPart<ph::Toggle>("toggleSound");
    toggleVibration = FindPart<ph::Toggle>("toggleVibration");
    // Closing shares the continue handler, so dismissing the popup also resumes the game.
    if (btnClose) ButtonExtension::AddListener(btnClose, [this] { OnClickContinue(); });
    if (btnContinue) ButtonExtension::AddListener(btnContinue, [this] { OnClickContinue(); });
    if (btnHome) ButtonExtension::AddListener(btnHome, [this] { OnClickHome(); });
}

void PauseWindow::Start() {
    SettingToggles::Wire(toggleMusic, toggleSound, toggleVibration);
}

void PauseWindow::OnClickContinue() {
    GameController::Instance()->GameResume();
    Hide();
}

void PauseWindow::OnClickHome() {
    Hide();
    UIManager::Instance()->HideWindow("GameWindow");
    GameController::Instance()->GameIdle(0);
}
