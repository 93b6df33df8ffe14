#include "game/screens/PauseWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

void PauseWindow::Init(AnimatorUpdateMode animatorUpdate) {
    UIBaseWindow::Init(animatorUpdate);
    btnClose = FindPart<ph::Button>("btnClose");
    btnContinue = FindPart<ph::Button>("btnContinue");
    btnHome = FindPart<ph::Button>("btnHome");
    toggleMusic = FindPart<ph::Toggle>("toggleMusic");
    toggleSound = FindPart<ph::Toggle>("toggleSound");
    toggleVibration = FindPart<ph::Toggle>("toggleVibration");
}
